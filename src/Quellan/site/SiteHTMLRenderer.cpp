#include <Mordane/ComFactory.h>
#include <Mordane/Exception.h>
#include <Quellan/IZDocSite.h>
#include <helpers/RegistryManager.h>
#include <platform/Text.h>

#include "site/SitePage.h"

namespace {

std::string PictureFolder() {
    CRegistryManager registry;
    registry.Create(false, HKEY_LOCAL_MACHINE, kApplicationKey);
    std::string folder;
    Check(registry.GetValue("publisher", folder));
    return folder;
}

std::string NameOf(ISiteItem& item) {
    std::u16string name;
    Check(item.GetName(name));
    return platform::ToUtf8(name);
}

template <class Item>
tSiteStatistics StatisticsOf(Item& item) {
    tSiteStatistics statistics;
    Check(item.GetStatistics(statistics));
    return statistics;
}

std::optional<std::string> TitleOf(IUnknown* context) {
    if (Query<ISiteCnxContainer>(context)) return "Publisher";
    if (const auto connection = Query<ISiteConnection>(context)) return NameOf(*connection);
    if (const auto theme = Query<ISiteThema>(context)) return NameOf(*theme);
    return std::nullopt;
}

std::optional<tSitePageItem> Describe(IUnknown* item) {
    using Kind = tSitePageItem::Kind;
    if (const auto connection = Query<ISiteConnection>(item)) {
        tSitePageItem described{Kind::Connection, NameOf(*connection)};
        bool active = false;
        Check(connection->IsActive(active));
        if (active) described.statistics = StatisticsOf(*connection);
        return described;
    }
    if (const auto theme = Query<ISiteThema>(item)) return tSitePageItem{Kind::Theme, NameOf(*theme)};
    if (const auto channel = Query<ISiteChannel>(item)) {
        return tSitePageItem{Kind::Channel, NameOf(*channel), StatisticsOf(*channel)};
    }
    return std::nullopt;
}

class cSiteHTMLRenderer final : public TImplements<CComBase, ISiteHTMLRenderer> {
public:
    HRESULT RenderHTML(IUnknown* context, IUnknown* item, std::u16string& html) override {
        return Guarded(IID_ISiteHTMLRenderer, [&] {
            html.clear();
            m_text += platform::ToUtf16(WriteSitePage({PictureFolder(), TitleOf(context), Describe(item)}));
            html = m_text;
        });
    }

private:
    std::u16string m_text;
};

CComFactory g_factory(CLSID_SiteHTMLRenderer, CComFactory::Create<cSiteHTMLRenderer>, "Corvath.SiteHTMLRenderer",
                      "Corvath.SiteHTMLRenderer.1", "HTML renderer for SiteItem");

}  // namespace
