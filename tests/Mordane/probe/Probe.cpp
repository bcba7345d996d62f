#include "Probe.h"

#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <Mordane/WmxApp.h>
#include <platform/Registry.h>

namespace {

class CProbe final : public TImplements<CComBase, IProbe> {
public:
    void Log(std::string_view text) override { WmxLogHelper(1, "Probe.cpp", text); }
    void Throw(HRESULT code) override { WmxThrow(code, "probe"); }
    HRESULT Fail(HRESULT code) override {
        return Guarded(IID_IProbe, [&] { Throw(code); });
    }
};

class CProbeApp final : public CWmxApp {
    void ExitInstance() override {
        Check(platform::RegistryKey(HKEY_CURRENT_USER, "Probe").Set("Exited", 1U));
        CWmxApp::ExitInstance();
    }
};

constexpr platform::TextEntry kMessages[] = {{kSharedCode, "The %1's text"}};
const CMessageTable g_messages(kMessages);
CComFactory g_factory(CLSID_Probe, CComFactory::Create<CProbe>, "test.Probe", "", "probe");
CProbeApp theApp;

}  // namespace
