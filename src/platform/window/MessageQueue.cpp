#include <platform/Desktop.h>
#include <platform/ScopeExit.h>

#include <unistd.h>

#include "WindowState.h"

namespace platform {
namespace {

// A capture loop is asleep in GetMessage: it takes its messages itself when it wakes.
bool g_loopIsWaiting = false;

bool IsHeldBack(HWND window) {
    const HWND capture = GetCapture();
    return g_loopIsWaiting || (capture != HWND::None && capture != window);
}

// The timer is looked up when its turn comes, so a timer killed meanwhile does not fire.
void FireTimer(HWND handle, UINT id) {
    const auto window = FindWindow(handle);
    if (!window) return;
    const auto found = window->timers.find(id);
    if (found == window->timers.end() || !found->second.queued) return;
    found->second.queued = false;
    if (const auto procedure = found->second.procedure) {
        procedure();
    } else {
        SendMessage(handle, WM_TIMER, id);
    }
}

// Queues each due timer, unless its last tick is still queued, and asks to be woken for the next.
void QueueDueTimers() {
    const auto now = GetDesktop().Now();
    std::optional<std::chrono::milliseconds> next;
    for (const auto& window : WindowTable::Instance().All()) {
        for (auto& [id, timer] : window->timers) {
            if (timer.due <= now) {
                timer.due = now + timer.period;
                if (!std::exchange(timer.queued, true)) {
                    auto fire = [handle = window->handle, timerId = id] { FireTimer(handle, timerId); };
                    WindowTable::Instance().Push(window->handle, MSG{window->handle, WM_TIMER, id, 0, fire});
                }
            }
            next = std::min(next.value_or(timer.due), timer.due);
        }
    }
    GetDesktop().WakeAt(next);
}

std::optional<MSG> TakeMessage(WindowState& window) {
    auto entry = WindowTable::Instance().Pop(window);
    if (!entry) return std::nullopt;
    if (const auto* input = std::get_if<QueuedInput>(&*entry)) return TranslateInput(window, *input);
    return std::get<MSG>(std::move(*entry));
}

bool WaitForMessages() {
    const ScopeExit restore([before = std::exchange(g_loopIsWaiting, true)] { g_loopIsWaiting = before; });
    return GetDesktop().Pump();
}

}  // namespace

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowTable::Instance().Push(window, MSG{window, message, wParam, lParam});
}

bool PostCall(HWND window, std::function<void()> call) {
    return WindowTable::Instance().Push(window, MSG{.hwnd = window, .call = std::move(call)});
}

std::optional<MSG> GetMessage(HWND handle) {
    const auto window = FindWindow(handle);
    while (window && !window->destroying) {
        if (auto message = TakeMessage(*window)) return message;
        PaintIfInvalid(*window);
        QueueDueTimers();
        // Also when a tick was just queued, or a timer that is always due would shut out the user's input.
        if (!WaitForMessages() && WindowTable::Instance().QueueLength(*window) == 0) break;
    }
    if (GetCapture() == handle) ReleaseCapture();
    return std::nullopt;
}

void DispatchMessage(const MSG& message) {
    if (!message.call) {
        SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    } else if (IsWindow(message.hwnd)) {
        message.call();
    }
}

bool IsUserInterfaceThread() {
    return ::gettid() == ::getpid();
}

bool IsMessageWaiting() {
    const WindowTable& table = WindowTable::Instance();
    return std::ranges::any_of(table.All(), [&](const auto& window) { return table.QueueLength(*window) != 0; });
}

void DispatchPending() {
    QueueDueTimers();
    for (const auto& window : WindowTable::Instance().All()) {
        while (!window->destroying && !IsHeldBack(window->handle)) {
            const auto message = TakeMessage(*window);
            if (!message) break;
            DispatchMessage(*message);
        }
        PaintIfInvalid(*window);
    }
}

void SetTimer(HWND handle, UINT id, std::chrono::milliseconds period, std::function<void()> procedure) {
    const auto window = FindWindow(handle);
    if (!window) return;
    period = std::max(period, std::chrono::milliseconds(1));
    window->timers[id] = {period, GetDesktop().Now() + period, std::move(procedure)};
    GetDesktop().Wake();
}

bool KillTimer(HWND handle, UINT id) {
    const auto window = FindWindow(handle);
    return window && window->timers.erase(id) != 0;
}

}  // namespace platform
