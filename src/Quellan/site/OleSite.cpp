#include "site/OleSite.h"

#include <Mordane/Components.h>

HRESULT NoInterface(void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT cOleClient::SetSite(IUnknown* site) {
    m_site = site;
    return S_OK;
}

HRESULT cOleClient::GetSite(const IID& iid, void** out) {
    return m_site ? m_site->QueryInterface(iid, out) : NoInterface(out);
}

HRESULT cOleClient::QueryService(const GUID& service, const IID& iid, void** out) {
    return Guarded(IID_IServiceProvider, [&] {
        if (const HRESULT unanswered = NoInterface(out); !m_site || !out) return unanswered;
        TComPtr<IOleContainer> container;
        Check(Require<IOleClientSite>(*m_site)->GetContainer(container.Put()));
        return Require<IServiceProvider>(*container)->QueryService(service, iid, out);
    });
}

void cOleSite::Disconnect() {
    m_container = nullptr;
    const TComPtr<IObjectWithSite> object = std::move(m_object);
    // It may have been given a newer site meanwhile, which is not ours to take away.
    TComPtr<IOleClientSite> itsSite;
    object->GetSite(IID_IOleClientSite, itsSite.PutVoid());
    if (!itsSite || itsSite.Get() == this) object->SetSite(nullptr);
}

HRESULT cOleSite::GetMoniker(DWORD, DWORD, IUnknown** moniker) {
    if (!moniker) return E_POINTER;
    *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT cOleSite::GetContainer(IOleContainer** container) {
    if (!container) return E_POINTER;
    *container = TComPtr(m_container).Detach();
    return m_container ? S_OK : E_NOINTERFACE;
}

HRESULT cOleSite::QueryService(const GUID& service, const IID& iid, void** out) {
    const auto provider = Query<IServiceProvider>(m_container);
    return provider ? provider->QueryService(service, iid, out) : NoInterface(out);
}

cSiting::cSiting(IOleContainer& container, IUnknown& object)
    : m_site(MakeObject<cOleSite>(container, Require<IObjectWithSite>(object))) {
    if (const HRESULT result = m_site->GetObject()->SetSite(m_site->AsUnknown()); Failed(result)) {
        // The object may have kept the site before it failed, and no destructor runs for a constructor that throws.
        m_site->Disconnect();
        WmxThrow(result);
    }
}
