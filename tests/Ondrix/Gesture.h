#pragma once

#include <platform/Window.h>
#include <platform/WindowInput.h>

#include <functional>

inline constexpr UINT kLeft = VK_LBUTTON;
inline constexpr UINT kRight = VK_RBUTTON;

// What a user does, queued beforehand, because a drag's loop does not return until the drag is over. A script that ends
// in mid-drag loses the capture. Points are in client coordinates, so the rulers lie at negative ones.
class Gesture {
public:
    explicit Gesture(
        HWND window, std::function<void()> afterwards = [] {})
        : m_window(window), m_afterwards(std::move(afterwards)) {}

    Gesture& Move(POINT point) { return Pointer(Kind::Move, 0, point); }
    Gesture& Down(UINT button, POINT point) { return Pointer(Kind::ButtonDown, button, point); }
    Gesture& Down(UINT button) { return Down(button, m_point); }
    Gesture& Up(UINT button) { return Pointer(Kind::ButtonUp, button, m_point); }
    Gesture& Click(UINT button, POINT point) { return Down(button, point).Up(button); }
    Gesture& DoubleClick(UINT button, POINT point) {
        return Click(button, point).Pointer(Kind::DoubleClick, button, point).Up(button);
    }
    // With the move that makes a drag of the press, which some tools swallow. The button stays down.
    Gesture& Drag(UINT button, POINT from, POINT to) { return Down(button, from).Move(to).Move(to); }

    Gesture& Hold(UINT key) { return Queue({.kind = Kind::KeyDown, .key = key}); }
    Gesture& Release(UINT key) { return Queue({.kind = Kind::KeyUp, .key = key}); }
    Gesture& Type(UINT key) { return Hold(key).Release(key); }

    Gesture& Queue(const platform::Input& input) {
        platform::Inject(m_window, input);
        return *this;
    }

    // Runs in its turn, so inside the drag if there is one.
    Gesture& Then(std::function<void()> step) {
        platform::PostCall(m_window, std::move(step));
        return *this;
    }

    void Run() {
        platform::DispatchPending();
        m_afterwards();
    }

private:
    using Kind = platform::InputKind;

    Gesture& Pointer(Kind kind, UINT button, POINT point) {
        m_point = point;
        return Queue({kind, point + platform::GetClientArea(m_window).TopLeft(), button});
    }

    HWND m_window;
    std::function<void()> m_afterwards;
    POINT m_point;
};
