#include <Mordane/ErrorLog.h>
#include <Ondrix/FrameListMessages.h>
#include <Ondrix/Ondrix.h>
#include <Quellan/IDocManager.h>
#include <Tavrel/FrameManagerWnd.h>
#include <Tavrel/GlobalSettings.h>
#include <platform/Components.h>
#include <platform/Window.h>

namespace {

constexpr RECT kBounds{5, 5, 100, 100};
constexpr LRESULT kRefuseCreation = -1;

// The next frame is asked for only once the last one has dealt with its message.
LRESULT Relay(HWND manager, UINT message, LPARAM lParam) {
    for (LRESULT frame = platform::SendMessage(manager, MSDIM_GETFIRSTFRAME); frame != 0;
         frame = platform::SendMessage(manager, MSDIM_GETNEXTFRAME, frame)) {
        platform::SendMessage(platform::FromParam<HWND>(frame), message, 0, lParam);
    }
    return 1;
}

}  // namespace

CFrameManagerWnd::CFrameManagerWnd() = default;

CFrameManagerWnd::~CFrameManagerWnd() {
    try {
        DestroyWindow();
    } catch (...) {
        WmxLogExHelper(WmxCurrentException(), __LINE__, __FILE__, "Destroying the frame manager");
    }
}

bool CFrameManagerWnd::Create() {
    m_window = platform::CreateWindow({kFrameListWindowClass, "msdimanager", kBounds},
                                      [this](auto... message) { return OnMessage(message...); });
    return m_window != HWND::None;
}

void CFrameManagerWnd::DestroyWindow() {
    platform::DestroyWindow(m_window);
    m_window = HWND::None;
    if (m_saveError) std::rethrow_exception(std::exchange(m_saveError, nullptr));
}

void CFrameManagerWnd::LoadSettings() {
    g_GlobalSettings->Load();
    m_settingsLoaded = true;
}

void CFrameManagerWnd::SaveSettings() {
    g_GlobalSettings->Save();
}

std::optional<LRESULT> CFrameManagerWnd::OnMessage(HWND window, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate(window, lParam);
        case WM_DESTROY: OnDestroy(); return std::nullopt;
        case WM_APP_SETTINGS_CHANGED: return Relay(window, WM_FRAME_SETTINGS_CHANGED, lParam);
        case WM_APP_ACTIVATE_SITE: return Relay(window, WM_FRAME_ACTIVATE_SITE, 0);
        default: return std::nullopt;
    }
}

LRESULT CFrameManagerWnd::OnCreate(HWND window, LPARAM create) {
    if (platform::CallClassProc(window, WM_CREATE, 0, create) == kRefuseCreation) return kRefuseCreation;
    if (Failed(platform::CoCreateInstance(CLSID_DocManager, m_docManager))) return kRefuseCreation;
    LoadSettings();
    return 0;
}

void CFrameManagerWnd::OnDestroy() {
    // A window whose creation failed must not write its blank record over the user's settings.
    if (!std::exchange(m_settingsLoaded, false)) return;
    try {
        SaveSettings();
    } catch (const CWmxException&) {
        m_saveError = std::current_exception();  // raised once the frames are gone too
    }
}
