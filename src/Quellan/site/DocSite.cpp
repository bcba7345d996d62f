#include <Mordane/ComFactory.h>
#include <Mordane/Components.h>
#include <Quellan/IDocManager.h>

#include "documents/Document.h"
#include "site/SitePublishNotifier.h"

namespace {

constexpr std::u16string_view kConnectionsKey = u"software\\vellastrom\\corvath\\publisher";

// A document without a file, in which the objects of site management find each other.
class CZDocSite final : public TImplements<TOleContainer<CZDocument>, IZDocSite, IServiceProvider> {
public:
    HRESULT FinalConstruct() override {
        return Guarded(IID_IZDocSite, [&] {
            SetName("Publisher");

            const auto factories = CreateComponent<IComFactoryContainer>(CLSID_SiteFactoryContainer);
            m_factories.emplace(*this, *factories);
            Check(factories->AddFactory(kPublishNotifierFactory, *MakeObject<cSitePublishNotifierFactory>()));

            m_connections = CreateComponent<ISiteCnxContainer>(CLSID_SiteCnxContainer);
            Check(m_connections->SetRegistryKey(kConnectionsKey));
        });
    }

    HRESULT GetCnxContainer(TComPtr<ISiteCnxContainer>& container) override {
        container = m_connections;
        return S_OK;
    }

    HRESULT GetFactoryContainer(TComPtr<IComFactoryContainer>& container) override {
        return m_factories->QueryObject(IID_IComFactoryContainer, container.PutVoid());
    }

    HRESULT SetFrame(IZSiteFrameWnd* frame) override {
        m_frame = frame;
        return S_OK;
    }

    HRESULT QueryService(const GUID& service, const IID& iid, void** out) override {
        return Guarded(IID_IServiceProvider, [&] {
            if (service == SID_SDocument) return QueryInterface(iid, out);
            if (service == SID_SSiteCnxContainer) return m_connections->QueryInterface(iid, out);
            if (service == SID_SFactoryContainer) return m_factories->QueryObject(iid, out);
            if (service == SID_SFrameWnd && m_frame) return m_frame->QueryInterface(iid, out);
            if (service == SID_SDocumentManager) {
                return platform::CoCreateInstance(CLSID_DocManager, nullptr, IID_IDocManager, out);
            }
            return NoInterface(out);
        });
    }

private:
    TComPtr<ISiteCnxContainer> m_connections;
    TComPtr<IZSiteFrameWnd> m_frame;
    // Last, so that nobody can reach the document through it while the rest is being released.
    std::optional<cSiting> m_factories;
};

CComFactory g_factory(CLSID_DOCUMENTSITE, CComFactory::Create<CZDocSite>, "Corvath.VellaDocumentSite",
                      "Corvath.VellaDocumentSite.1", "Composant VellaDocumentSite");

}  // namespace
