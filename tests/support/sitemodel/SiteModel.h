// A stand-in for the publishing service's site model.
#pragma once

#include <Mordane/ComBase.h>
#include <Mordane/Exception.h>
#include <Quellan/SiteModel.h>
#include <platform/Components.h>

namespace test {

// Registers the connection container in the test's registry. All it does is create the key that it is given.
inline void InstallSiteModel() {
    Check(platform::RegisterClass({CLSID_SiteCnxContainer, "test.SiteModel", "", "Site model"}, SITE_MODEL_SERVER));
}

template <class Interface>
class SiteItem : public TImplements<CComBase, Interface> {
public:
    // An item without a name fails when it is asked for it.
    explicit SiteItem(std::u16string name) : m_name(std::move(name)) {}

    HRESULT GetName(std::u16string& name) override {
        name = m_name;
        return name.empty() ? E_ACCESSDENIED : S_OK;
    }

private:
    const std::u16string m_name;
};

template <class Interface>
class CountingSiteItem : public SiteItem<Interface> {
public:
    CountingSiteItem(std::u16string name, const tSiteStatistics& statistics)
        : SiteItem<Interface>(std::move(name)), m_statistics(statistics) {}

    HRESULT GetStatistics(tSiteStatistics& statistics) override {
        statistics = m_statistics;
        return S_OK;
    }

private:
    const tSiteStatistics m_statistics;
};

using SiteTheme = SiteItem<ISiteThema>;
using SiteChannel = CountingSiteItem<ISiteChannel>;

class SiteConnection final : public CountingSiteItem<ISiteConnection> {
public:
    using CountingSiteItem::CountingSiteItem;

    HRESULT IsActive(bool& active) override {
        active = connected;
        return S_OK;
    }

    bool connected = true;
};

}  // namespace test
