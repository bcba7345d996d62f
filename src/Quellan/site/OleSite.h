// The links through which site management objects find the services of their document:
//
//     client -> its site -> the site's container, which may be a client itself -> ... -> the document
#pragma once

#include <Mordane/ComBase.h>
#include <Quellan/OleContainer.h>

// An object that can be sited, and passes requests for services to its site's container.
class cOleClient : public TImplements<CComBase, IObjectWithSite, IServiceProvider> {
public:
    HRESULT SetSite(IUnknown* site) final;
    HRESULT GetSite(const IID& iid, void** out) final;
    HRESULT QueryService(const GUID& service, const IID& iid, void** out) final;

private:
    TComPtr<IUnknown> m_site;
};

// Joins a container, which it does not keep alive, with one object, which it does. Containers hold it by a `cSiting`.
class cOleSite final : public TImplements<CComBase, IOleClientSite, IServiceProvider> {
public:
    cOleSite(IOleContainer& container, TComPtr<IObjectWithSite> object)
        : m_container(&container), m_object(std::move(object)) {}

    const TComPtr<IObjectWithSite>& GetObject() const { return m_object; }
    // Lets go of both sides; whoever still holds the site then gets E_NOINTERFACE.
    void Disconnect();

    HRESULT SaveObject() override { return E_NOTIMPL; }
    HRESULT GetMoniker(DWORD assign, DWORD which, IUnknown** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override { return E_NOTIMPL; }
    HRESULT OnShowWindow(bool) override { return E_NOTIMPL; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

    HRESULT QueryService(const GUID& service, const IID& iid, void** out) override;

private:
    IOleContainer* m_container;
    TComPtr<IObjectWithSite> m_object;
};

// Sites an object in a container for as long as it lives. The site and the object own each other, so somebody has to
// part them.
class cSiting : platform::NonCopyable {
public:
    // Raises when the object cannot be sited.
    cSiting(IOleContainer& container, IUnknown& object);
    ~cSiting() { m_site->Disconnect(); }

    HRESULT QueryObject(const IID& iid, void** out) const { return m_site->GetObject()->QueryInterface(iid, out); }

private:
    const TComPtr<cOleSite> m_site;
};

// Makes `Base` a container that offers its objects to nobody.
template <class Base>
class TOleContainer : public TImplements<Base, IOleContainer> {
public:
    HRESULT ParseDisplayName(std::u16string_view, std::size_t& eaten, TComPtr<IUnknown>& moniker) final {
        eaten = 0;
        moniker.Reset();
        return S_OK;
    }

    HRESULT EnumObjects(DWORD, TComPtr<IUnknown>& enumerator) final {
        enumerator.Reset();
        return S_OK;
    }

    HRESULT LockContainer(bool) final { return S_OK; }
};

// The answer to a request that there is nobody to ask.
HRESULT NoInterface(void** out);
