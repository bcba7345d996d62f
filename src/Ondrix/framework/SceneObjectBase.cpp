#include "framework/SceneObjectBase.h"

HRESULT CSceneObjectBase::SetSite(IUnknown* site) {
    return Guarded(IID_IObjectWithSite, [&] {
        if (m_site) OnSiteRemoving();
        m_connections.clear();
        m_site = site;
        if (m_site) OnSiteChanged();
    });
}

HRESULT CSceneObjectBase::GetSite(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return m_site ? m_site->QueryInterface(iid, out) : E_FAIL;
}

void CSceneObjectBase::Disconnect(IUnknown* source) {
    m_connections.remove_if([source](CConnection& connection) { return connection.Detach(source); });
}
