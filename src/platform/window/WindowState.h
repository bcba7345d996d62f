#pragma once

#include <platform/Window.h>
#include <platform/WindowInput.h>

#include <array>
#include <bitset>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// Whoever puts a window on the screen.
class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;
    virtual void SurfaceChanged() = 0;
    virtual void ScrollBarsChanged() = 0;
    virtual void CursorChanged() = 0;
};

struct InputSnapshot {
    std::bitset<256> keys;
    HWND pointerWindow = HWND::None;
    POINT pointer;  // in pointerWindow's window coordinates
};

struct QueuedInput {
    Input input;
    InputSnapshot snapshot;
};

using QueueEntry = std::variant<MSG, QueuedInput>;

struct Timer {
    std::chrono::milliseconds period{};
    std::chrono::milliseconds due{};
    std::function<void()> procedure;
    bool queued = false;
};

// All that lies behind an HWND. Code that sends messages holds it by shared_ptr, since any handler may destroy the
// window.
struct WindowState {
    HWND handle = HWND::None;
    WindowClass windowClass;
    std::shared_ptr<const SubclassHook> hook;  // shared, so that a hook may replace itself
    std::shared_ptr<void> object;
    WindowPresenter* presenter = nullptr;
    bool destroying = false;

    RECT bounds;
    std::optional<RECT> client;  // window coordinates; none before the first layout
    std::array<ScrollBar, 2> bars;
    int layoutPass = 0;  // 0 outside a layout
    bool layoutAgain = false;

    std::shared_ptr<Surface> surface;
    std::uint64_t paintCount = 0;
    bool clientInvalid = false;
    bool frameInvalid = false;
    Cursor cursor = Cursor::Arrow;

    std::deque<QueueEntry> queue;  // guarded by WindowTable's mutex
    std::map<UINT, Timer> timers;

    ScrollBar& GetBar(Bar bar) { return bars[static_cast<std::size_t>(bar)]; }
};

// The live windows. Its lock lets other threads post to them.
class WindowTable {
public:
    static WindowTable& Instance();

    std::shared_ptr<WindowState> Add();
    void Remove(HWND window);
    std::shared_ptr<WindowState> Find(HWND window) const;
    std::vector<std::shared_ptr<WindowState>> All() const;

    bool Push(HWND window, QueueEntry entry);
    std::optional<QueueEntry> Pop(WindowState& window);
    std::size_t QueueLength(const WindowState& window) const;

private:
    mutable std::mutex m_mutex;
    std::map<HWND, std::shared_ptr<WindowState>> m_windows;
    std::uintptr_t m_lastId = 0;
};

inline std::shared_ptr<WindowState> FindWindow(HWND window) {
    return WindowTable::Instance().Find(window);
}

// Makes the input's snapshot current, and gives the message that the input means now.
MSG TranslateInput(WindowState& window, const QueuedInput& queued);
// Takes the capture and the focus from a window that is going.
void ForgetInputOf(HWND window);

// Sends the paint messages that the window is owed.
void PaintIfInvalid(WindowState& window);

// Runs `work` for a caller that no exception may reach.
void RunFromEventLoop(const std::function<void()>& work) noexcept;

}  // namespace platform
