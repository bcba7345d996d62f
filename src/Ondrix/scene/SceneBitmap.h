#pragma once

#include <engine/DIBSectionBitmap.h>

#include "framework/SceneObjectBase.h"
#include "scene/SceneInterfaces.h"
#include "scene/Sinks.h"

// The picture of the whole scene at its own size, composed again only after a part has reported a change.
// Fires ISizeChangeSink.
class CSceneBitmap final : public TImplements<CSceneObjectBase, ISceneBitmap, IRedrawSink> {
public:
    CSceneBitmap() { EnableConnectionPoints(); }

    // Raises E_OUTOFMEMORY for a negative or huge size, and keeps the picture it had.
    void SetSize(SIZE size);
    void Draw();

    LONG GetWidth() const override;
    LONG GetHeight() const override;
    platform::Dc GetDC() override { return m_picture.GetDC(); }
    engine::IBitmap& GetBitmap() override { return m_picture; }

    void NotifyRedraw() override { m_dirty = true; }
    void Close(IUnknown* source) override { Disconnect(source); }

    IUnknown* GetInterface(const IID& iid) override;

private:
    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override;

    engine::cDIBSectionBitmap m_picture;
    bool m_dirty = true;
    std::vector<ISceneRedraw*> m_layers;  // from the bottom up
    CCnxSizeChange m_sizeChange{*this};
};
