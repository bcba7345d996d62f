#include <Mordane/ComFactory.h>
#include <Mordane/Exception.h>
#include <Quellan/IZDocSite.h>
#include <platform/Text.h>

#include <vector>

#include "site/OleSite.h"

namespace {

class cSiteFactoryContainer final : public TImplements<TOleContainer<cOleClient>, IComFactoryContainer> {
public:
    HRESULT AddFactory(std::u16string_view name, IComFactory& factory) override {
        return Guarded(IID_IComFactoryContainer, [&] {
            auto siting = std::make_unique<cSiting>(*this, factory);
            if (Slot* slot = SlotOf(name)) {
                *slot = std::move(siting);
            } else {
                m_unnamed.push_back(std::move(siting));
            }
        });
    }

    HRESULT FindFactory(std::u16string_view name, TComPtr<IComFactory>& factory) override {
        factory.Reset();
        const Slot* slot = SlotOf(name);
        return slot && *slot ? (*slot)->QueryObject(IID_IComFactory, factory.PutVoid()) : E_FAIL;
    }

private:
    using Slot = std::unique_ptr<cSiting>;

    Slot* SlotOf(std::u16string_view name) {
        if (platform::EqualsNoCase(name, kPublishDialogFactory)) return &m_publishDialog;
        if (platform::EqualsNoCase(name, kPublishNotifierFactory)) return &m_publishNotifier;
        return nullptr;
    }

    Slot m_publishDialog;
    Slot m_publishNotifier;
    std::vector<Slot> m_unnamed;  // cannot be found again, but point back at us all the same
};

CComFactory g_factory(CLSID_SiteFactoryContainer, CComFactory::Create<cSiteFactoryContainer>,
                      "Corvath.SiteFactoryContainer", "Corvath.SiteFactoryContainer.1",
                      "Fabrique d'éléments de gestion de site");

}  // namespace
