#include <Mordane/WmxApp.h>

namespace {

// The library that holds the error log does not open it: it would never be empty of objects.
class CMordaneApp final : public CWmxApp {
public:
    HRESULT InitInstance() override { return WmxInitModuleInstance(m_instance); }
    void ExitInstance() override { WmxUninitModuleInstance(); }
};

CMordaneApp theApp;

}  // namespace

WMX_MODULE_STATE* _WmxGetGlobalModuleState() {
    static WMX_MODULE_STATE state;
    return &state;
}
