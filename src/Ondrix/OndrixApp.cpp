#include <Mordane/WmxApp.h>

#include "Errors.h"

namespace {

constexpr platform::TextEntry kMessages[] = {
    {errors::EngineStartFailed, "vellastrom.tandrelle initialization failed"},
    {errors::BackgroundUnreadable, "Background can't be displayed :\r\n%1"},
    {errors::BackgroundHasNoFile, "Background can't be displayed\r\nVideo:\r\nNo file specified"},
    {errors::BackgroundUnexpected, "Background can't be displayed :\r\nUnexpected error"},
    {errors::RegistryKeyUnreadable, "Registry Key can't be read"},
};
const CMessageTable g_messages(kMessages);

HINSTANCE g_hModule = nullptr;

class COndrixApp final : public CWmxApp {
public:
    HRESULT InitInstance() override {
        g_hModule = m_instance;
        return CWmxApp::InitInstance();
    }
};

COndrixApp theApp;

}  // namespace
