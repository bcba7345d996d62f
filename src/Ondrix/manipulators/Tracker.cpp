#include "manipulators/Tracker.h"

#include <platform/Desktop.h>
#include <platform/ScopeExit.h>

#include "framework/Axis.h"

using platform::MSG;

void CTracker::Track(HWND window) {
    if (platform::GetCapture() == HWND::None) platform::SetCapture(window);
    const platform::ScopeExit release([window] {
        if (platform::GetCapture() == window) platform::ReleaseCapture();
    });
    try {
        Loop(window);
    } catch (...) {
        OnFinish();
        throw;
    }
    OnFinish();
}

void CTracker::Loop(HWND window) {
    constexpr UINT kAnyButton = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON;
    while (platform::GetCapture() == window && (platform::GetModifierFlags() & kAnyButton)) {
        const std::optional<MSG> message = platform::GetMessage(window);
        if (!message || Handle(*message)) return;
    }
}

bool CTracker::Handle(const MSG& message) {
    const auto flags = static_cast<UINT>(message.wParam);
    switch (message.message) {
        case WM_MOUSEMOVE: return OnMouseMove(flags, platform::PointFromParam(message.lParam));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnButtonDown(flags, MouseButton::Left);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: return OnButtonDown(flags, MouseButton::Right);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: return OnButtonUp();
        // Alt is held throughout some drags, and makes system keys of Enter and Escape.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: return OnKeyDown(message);
        case WM_KEYUP:
        case WM_SYSKEYUP: return OnDefaultKeyboardMsg(message);
        default: return OnDefaultMsg(message);
    }
}

bool CTracker::OnKeyDown(const MSG& message) {
    switch (message.wParam) {
        case VK_RETURN: return OnEnter();
        case VK_ESCAPE: return OnEscape();
        default: return OnDefaultKeyboardMsg(message);
    }
}

bool CTracker::OnDefaultMsg(const MSG& message) {
    platform::DispatchMessage(message);
    return false;
}

bool CSimpleTracker::EndLoop(bool completed) {
    m_completed = completed;
    return true;
}

bool CSimpleTracker::OnMouseMove(UINT flags, POINT point) {
    if (!IsHeld(flags)) return EndLoop(false);
    m_sink.OnMouseMoveTracking(flags, point);
    return false;
}

// A second press of the same button means that its release went astray.
bool CSimpleTracker::OnButtonDown(UINT flags, MouseButton button) {
    return EndLoop(button != m_button && IsHeld(flags));
}

bool CSimpleTracker::OnDefaultKeyboardMsg(const MSG& message) {
    const auto key = static_cast<UINT>(message.wParam);
    const UINT repeatCount = static_cast<std::uint16_t>(message.lParam);
    const UINT keyFlags = static_cast<std::uint16_t>(message.lParam >> 16);
    if (message.lParam & platform::kKeyGoingUp) {
        m_sink.OnKeyUpTracking(key, repeatCount, keyFlags);
    } else {
        m_sink.OnKeyDownTracking(key, repeatCount, keyFlags);
    }
    return false;
}

void CSimpleTracker::OnFinish() {
    if (m_button == MouseButton::Left) {
        m_completed ? m_sink.OnEndLeftTracking() : m_sink.OnAbortLeftTracking();
    } else {
        m_completed ? m_sink.OnEndRightTracking() : m_sink.OnAbortRightTracking();
    }
}

CClickOrDragTracker::eType CClickOrDragTracker::Track(HWND window) {
    CTracker::Track(window);
    return m_result;
}

bool CClickOrDragTracker::OnMouseMove(UINT flags, POINT point) {
    if (!(flags & (MK_LBUTTON | MK_RBUTTON))) return true;
    if (std::max(Distance(point.x, m_start.x), Distance(point.y, m_start.y)) <= platform::kDragDistance) return false;
    m_result = eType::Drag;
    return true;
}

bool CClickOrDragTracker::OnButtonUp() {
    m_result = eType::Click;
    return true;
}
