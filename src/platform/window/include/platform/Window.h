#pragma once

#include <platform/Dc.h>
#include <platform/WindowMessages.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Message-driven windows. A window is a procedure, a queue and one retained surface; it is on no screen until a
// WindowWidget shows it. HWND is an id: every function here does nothing, and answers zero, for a window that is gone.
// Only PostMessage and PostCall may be called off the user-interface thread.
//
// Window coordinates start at the window's top-left corner, client coordinates at the client area's.

namespace platform {

enum class Cursor {
    Arrow,
    IBeam,
    SizeAll,
    SizeNS,
    SizeWE,
    SizeNWSE,
    SizeNESW,
    OpenHand,
    ClosedHand,
    ZOrder,
    Opacity,
    Rollover,
    ZoomIn,
    ZoomOut,
};

// --- Classes and lifetime ---

using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// Sees each message before the class's procedure, which gets only those that the hook does not answer.
using SubclassHook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct WindowClass {
    std::string name;
    WindowProc procedure;
    std::optional<Cursor> cursor{};  // shown over the client area; none: the procedure chooses
};

// False when the name is taken.
CORVATH_API bool RegisterClass(const WindowClass& windowClass);
// Windows of the class live on.
CORVATH_API bool UnregisterClass(std::string_view name);

// Sends WM_NCCREATE, WM_NCCALCSIZE, WM_SIZE and WM_CREATE. HWND::None when the class is unknown or refuses.
CORVATH_API HWND CreateWindow(const CREATESTRUCT& create, SubclassHook hook = {});
// Sends WM_DESTROY and WM_NCDESTROY. Safe inside the window's own handlers.
CORVATH_API bool DestroyWindow(HWND window);
CORVATH_API bool IsWindow(HWND window);
CORVATH_API void SubclassWindow(HWND window, SubclassHook hook);

// The one object that a class may keep with each window. The window lets go of it after WM_NCDESTROY.
CORVATH_API std::shared_ptr<void> GetWindowObject(HWND window);
CORVATH_API void SetWindowObject(HWND window, std::shared_ptr<void> object);

// --- Messages ---

struct MSG {
    HWND hwnd = HWND::None;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<void()> call{};  // when set, dispatching runs it in place of the window procedure
};

CORVATH_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
CORVATH_API bool PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Takes pointers, handles and enumerators as they are.
template <class W, class L = LPARAM>
LRESULT SendMessage(HWND window, UINT message, W wParam, L lParam = {}) {
    return SendMessage(window, message, static_cast<WPARAM>(ToParam(wParam)), ToParam(lParam));
}

// Runs `call` on the user-interface thread, in its turn among the window's messages, unless the window goes first.
CORVATH_API bool PostCall(HWND window, std::function<void()> call);

// For a hook that wants the class's handling first.
CORVATH_API LRESULT CallClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Accepts WM_NCCREATE, takes the scroll bars off in WM_NCCALCSIZE, and answers WM_NCHITTEST.
CORVATH_API LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for the window's next message, for a loop that holds the capture; other windows' messages are held back.
// None when the window is gone or nothing more will come, and the capture is then lost.
CORVATH_API std::optional<MSG> GetMessage(HWND window);
CORVATH_API void DispatchMessage(const MSG& message);
// Whether any window's queue holds a message.
CORVATH_API bool IsMessageWaiting();
// The user interface runs on the thread with which the process started.
CORVATH_API bool IsUserInterfaceThread();
// Dispatches what is queued and due for all windows, then paints those that need it.
CORVATH_API void DispatchPending();

// Sends WM_TIMER, or calls `procedure`, once per period. Setting an id again restarts it.
CORVATH_API void SetTimer(HWND window, UINT id, std::chrono::milliseconds period, std::function<void()> procedure = {});
CORVATH_API bool KillTimer(HWND window, UINT id);

// --- Layout ---

// On the screen, or in the parent.
CORVATH_API RECT GetWindowRect(HWND window);
CORVATH_API void MoveWindow(HWND window, const RECT& bounds);
// In client coordinates, so it starts at (0, 0).
CORVATH_API RECT GetClientRect(HWND window);
// In window coordinates.
CORVATH_API RECT GetClientArea(HWND window);
// Asks WM_NCCALCSIZE again, and sends WM_SIZE when the client area is another.
CORVATH_API void ApplyFrameChange(HWND window);

enum class Bar { Horizontal, Vertical };

// The range is 0 to `max` inclusive, of which `page` positions are in view.
struct ScrollBar {
    std::int32_t max = 0;
    std::int32_t page = 0;
    std::int32_t pos = 0;
    bool shown = false;

    bool operator==(const ScrollBar&) const = default;
};

// Showing or hiding a bar changes the client area. A WM_SIZE handler may call this: after two passes of one layout,
// bars are only added, so that it ends.
CORVATH_API void SetScrollBars(HWND window, const ScrollBar& horizontal, const ScrollBar& vertical);
CORVATH_API ScrollBar GetScrollBar(HWND window, Bar bar);
CORVATH_API void SetScrollPos(HWND window, Bar bar, std::int32_t pos);

// --- Painting ---

// Draws on a window's surface, and has it shown when it goes out of scope.
class CORVATH_API WindowDc : public Dc {
public:
    WindowDc(HWND window, std::shared_ptr<Surface> surface, const RECT& area);
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc();

private:
    HWND m_window;
    std::shared_ptr<Surface> m_surface;
};

// The client area.
CORVATH_API WindowDc GetDC(HWND window);
// The client area, for a WM_PAINT handler that paints all of it.
CORVATH_API WindowDc BeginPaint(HWND window);
// The whole window.
CORVATH_API WindowDc GetWindowDC(HWND window);

// Sends WM_PAINT at once.
CORVATH_API void RedrawWindow(HWND window);
// Sends WM_PAINT later, unless the window is painted meanwhile.
CORVATH_API void InvalidateWindow(HWND window);
// Moves whenever what was drawn over the client area has been wiped out.
CORVATH_API std::uint64_t GetPaintCount(HWND window);

// Input. Keys, buttons and pointer are as they were when the message last taken was queued, not as they are now.

CORVATH_API bool IsKeyDown(UINT virtualKey);
// MK flags for the buttons, Shift and Control.
CORVATH_API UINT GetModifierFlags();
// In the window's client coordinates; far outside when the pointer is elsewhere.
CORVATH_API POINT GetCursorPos(HWND window);

CORVATH_API void SetCursor(HWND window, Cursor cursor);
CORVATH_API Cursor GetCursor(HWND window);

// While captured, all pointer input arrives in client coordinates. Losing the focus loses the capture.
CORVATH_API void SetCapture(HWND window);
CORVATH_API void ReleaseCapture();
CORVATH_API HWND GetCapture();
CORVATH_API HWND GetFocus();

}  // namespace platform
