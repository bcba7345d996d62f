#pragma once

#include <Mordane/ConnectionPoint.h>
#include <Mordane/Exception.h>

#include <list>

// The base of a window's parts. The window owns its parts and is their site; a part owns neither its site nor its
// siblings, and may use them only while it is sited.
class CSceneObjectBase : public TImplements<CComBase, IObjectWithSite> {
public:
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(const IID& iid, void** out) override;

protected:
    // For a new site: fetches what the part needs, and throws CWmxException when that is not there.
    virtual void OnSiteChanged() {}
    // Before the site is taken away; also after OnSiteChanged has failed. The part's connections are then detached.
    virtual void OnSiteRemoving() noexcept {}

    IUnknown* Site() const { return m_site; }

    // An interface of the site itself.
    template <class I>
    I& SiteAs() const {
        return Borrow(Query<I>(m_site));
    }

    // An interface of one of the site's services.
    template <class I>
    I& Service(const GUID& service = I::kId) const {
        return Borrow(FindService<I>(m_site, service));
    }

    // The same of another provider's services.
    template <class I>
    static I& Service(IServiceProvider& provider, const GUID& service) {
        return Borrow(FindService<I>(&provider, service));
    }

    // Advises this part, as a `Sink`, to the source for as long as it is sited.
    template <class Sink>
    void Connect(IUnknown& source) {
        m_connections.emplace_back().Attach(Sink::kId, &source, this);
    }

    // For a sink's `Close`: detaches from that source, if from any.
    void Disconnect(IUnknown* source);

private:
    template <class I>
    static I& Borrow(const TComPtr<I>& found) {
        if (!found) WmxThrow(E_NOINTERFACE);
        return *found;
    }

    IUnknown* m_site = nullptr;
    std::list<CConnection> m_connections;
};
