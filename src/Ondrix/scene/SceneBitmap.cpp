#include "scene/SceneBitmap.h"

#include "framework/Gfx.h"
#include "manipulators/ManipulatorInterfaces.h"
#include "scene/ISceneSelector.h"

void CSceneBitmap::OnSiteChanged() {
    for (const GUID& service : {SID_SSceneBackground, IID_ISceneSelector}) {
        ISceneRedraw& layer = Service<ISceneRedraw>(service);
        Connect<IRedrawSink>(layer);
        m_layers.push_back(&layer);
    }
    Connect<IRedrawSink>(Service<IUnknown>(IID_IManipulatorMgr));
}

void CSceneBitmap::OnSiteRemoving() noexcept {
    m_sizeChange.Close(AsUnknown());
    m_layers.clear();
}

IUnknown* CSceneBitmap::GetInterface(const IID& iid) {
    return TImplements::GetInterface(iid == IID_IBackgroundChangeSink ? IID_IRedrawSink : iid);
}

LONG CSceneBitmap::GetWidth() const {
    return SizeOf(m_picture).cx;
}

LONG CSceneBitmap::GetHeight() const {
    return SizeOf(m_picture).cy;
}

void CSceneBitmap::SetSize(SIZE size) {
    if (!ResizeBitmap(m_picture, size)) return;
    m_dirty = true;
    m_sizeChange.Notify(size);
}

void CSceneBitmap::Draw() {
    if (!m_dirty || m_layers.empty()) return;
    platform::Dc dc = GetDC();
    for (ISceneRedraw* layer : m_layers) layer->Draw(m_picture, dc);
    m_dirty = false;
}
