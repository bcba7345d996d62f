#include <Mordane/ComFactory.h>
#include <Mordane/WmxApp.h>
#include <Quellan/SiteModel.h>
#include <platform/Registry.h>
#include <platform/Text.h>

namespace {

class CnxContainer final : public TImplements<CComBase, ISiteCnxContainer> {
public:
    HRESULT SetRegistryKey(std::u16string_view path) override {
        return platform::RegistryKey(HKEY_CURRENT_USER, platform::ToUtf8(path)).Create();
    }
};

CWmxApp g_app;
CComFactory g_factory(CLSID_SiteCnxContainer, CComFactory::Create<CnxContainer>, "test.SiteModel", "", "Site model");

}  // namespace
