#pragma once

#include <platform/Unknown.h>
#include <platform/WindowMessages.h>

#include <exception>
#include <optional>

struct IDocManager;

// To the frame manager, which passes them on to every frame, newest first, and answers 1.
enum : UINT {
    WM_APP_SETTINGS_CHANGED = 0x9DC,  // lParam: settings::Changed bits
    WM_APP_ACTIVATE_SITE = 0x9DD,
};

// To a frame. Sent to the frame manager, the same numbers are the frame list's (Ondrix/FrameListMessages.h).
enum : UINT {
    WM_FRAME_CLOSE = 0x7FC,
    WM_FRAME_SETTINGS_CHANGED = 0x7FD,  // lParam: settings::Changed bits
    WM_FRAME_ACTIVATE_SITE = 0x7FF,
};

// The program's hidden main window. It is a frame-list window, and so owns the frames; it also holds the document
// manager, and loads and saves g_GlobalSettings. Destroying the object destroys the window.
class CORVATH_API CFrameManagerWnd : platform::NonCopyable {
public:
    CFrameManagerWnd();
    ~CFrameManagerWnd();

    // Needs InitWindowClass. False when there is no such window class or no document manager.
    bool Create();
    // Saves the settings and destroys the frames that are left. Throws CWmxException when saving is impossible.
    void DestroyWindow();

    HWND GetSafeHwnd() const { return m_window; }
    // Null until it has been created.
    IDocManager* GetDocManager() const { return m_docManager.Get(); }

    void ManageToolBoxParent() {}

protected:
    void LoadSettings();
    void SaveSettings();

private:
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(HWND window, LPARAM create);
    void OnDestroy();

    HWND m_window = HWND::None;
    TComPtr<IDocManager> m_docManager;
    bool m_settingsLoaded = false;
    std::exception_ptr m_saveError;
};
