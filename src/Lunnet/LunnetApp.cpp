#include "LunnetApp.h"

#include <Mordane/ErrorLog.h>

#include "HidableDlgManager.h"

namespace {

constexpr platform::TextEntry kMessages[] = {{MakeResult(0xC0000200), "Unknown error %1"}};
const CMessageTable g_messages(kMessages);

CLunnetApp g_app;

}  // namespace

HRESULT CLunnetApp::InitInstance() {
    CHidableDlgManager::LoadStatus();
    return CWmxApp::InitInstance();
}

void CLunnetApp::ExitInstance() {
    try {
        CHidableDlgManager::DeleteStatus();
    } catch (...) {
        WmxLogExHelper(WmxCurrentException(), __LINE__, "Lunnet", "Saving dialog states");
    }
    CWmxApp::ExitInstance();
}

void CLunnetApp::OnIdle() {
    CHidableDlgManager::SaveStatus();
}
