#include <platform/Desktop.h>

#include "WindowState.h"

namespace platform {
namespace {

constexpr POINT kFarOutside{INT16_MIN, INT16_MIN};

struct Button {
    UINT key;
    UINT flag;
    UINT down;
    UINT up;
    UINT doubleClick;
};

constexpr Button kButtons[] = {
    {VK_LBUTTON, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {VK_RBUTTON, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {VK_MBUTTON, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

InputSnapshot g_injected;  // after the newest input
InputSnapshot g_current;   // after the input last taken from a queue
HWND g_capture = HWND::None;
HWND g_focus = HWND::None;

void ApplyHeldKeys(InputSnapshot& state, const HeldKeys& held) {
    state.keys[VK_SHIFT] = held.shift;
    state.keys[VK_CONTROL] = held.control;
    state.keys[VK_MENU] = held.alt;
    for (const Button& button : kButtons) state.keys[button.key] = (held.buttons & button.flag) != 0;
}

void Apply(InputSnapshot& state, HWND window, const Input& input) {
    if (input.held) ApplyHeldKeys(state, *input.held);
    const auto setKey = [&](bool down) {
        if (input.key < state.keys.size()) state.keys[input.key] = down;
    };
    switch (input.kind) {
        case InputKind::KeyDown:
        case InputKind::KeyUp: setKey(input.kind == InputKind::KeyDown); break;
        case InputKind::ButtonDown:
        case InputKind::DoubleClick:
        case InputKind::ButtonUp: setKey(input.kind != InputKind::ButtonUp); [[fallthrough]];
        case InputKind::Move:
            state.pointerWindow = window;
            state.pointer = input.point;
            break;
        case InputKind::Leave:
            if (state.pointerWindow == window) state.pointerWindow = HWND::None;
            break;
        case InputKind::FocusOut:
        case InputKind::Interrupt: state.keys.reset(); break;
        case InputKind::FocusIn: break;
    }
}

UINT ClientMessageFor(const Input& input) {
    if (input.kind == InputKind::Move) return WM_MOUSEMOVE;
    for (const Button& button : kButtons) {
        if (button.key != input.key) continue;
        if (input.kind == InputKind::DoubleClick) return button.doubleClick;
        return input.kind == InputKind::ButtonDown ? button.down : button.up;
    }
    return WM_NULL;
}

MSG TranslatePointer(WindowState& window, const Input& input) {
    const HWND handle = window.handle;
    const UINT message = ClientMessageFor(input);
    if (message == WM_NULL) return {handle};
    if (input.kind == InputKind::ButtonDown) g_focus = handle;
    if (g_capture != handle) {
        const LRESULT part = SendMessage(handle, WM_NCHITTEST, 0, MakePointParam(input.point));
        if (part != HTCLIENT) {
            // The non-client messages are numbered in the order of the client ones.
            return {handle, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(part),
                    MakePointParam(input.point)};
        }
        if (window.windowClass.cursor) SetCursor(handle, *window.windowClass.cursor);
    }
    return {handle, message, GetModifierFlags(), MakePointParam(GetCursorPos(handle))};
}

MSG TranslateKey(HWND window, const Input& input, bool wasDown) {
    constexpr LPARAM kOnce = 1;
    const bool system = input.key == VK_MENU || IsKeyDown(VK_MENU);
    if (input.kind == InputKind::KeyUp) {
        return {window, system ? WM_SYSKEYUP : WM_KEYUP, input.key, kOnce | kKeyWasDown | kKeyGoingUp};
    }
    return {window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, input.key, kOnce | (wasDown ? kKeyWasDown : 0)};
}

}  // namespace

void Inject(HWND window, const Input& input) {
    if (!IsWindow(window)) return;
    Apply(g_injected, window, input);
    WindowTable::Instance().Push(window, QueuedInput{input, g_injected});
}

MSG TranslateInput(WindowState& window, const QueuedInput& queued) {
    const Input& input = queued.input;
    const bool keyWasDown = IsKeyDown(input.key);
    g_current = queued.snapshot;
    switch (input.kind) {
        case InputKind::KeyDown:
        case InputKind::KeyUp: return TranslateKey(window.handle, input, keyWasDown);
        case InputKind::Leave: return {window.handle, WM_MOUSELEAVE};
        case InputKind::FocusIn: g_focus = window.handle; return {window.handle, WM_SETFOCUS};
        case InputKind::FocusOut: ForgetInputOf(window.handle); return {window.handle, WM_KILLFOCUS};
        case InputKind::Interrupt:
            if (g_capture == window.handle) ReleaseCapture();
            return {window.handle};
        default: return TranslatePointer(window, input);
    }
}

void ForgetInputOf(HWND window) {
    if (g_capture == window) ReleaseCapture();
    if (g_focus != window) return;
    g_focus = HWND::None;
    // A window that is gone will not see the release of what it saw pressed.
    if (const auto state = FindWindow(window); state && state->destroying) g_injected.keys = g_current.keys.reset();
}

bool IsKeyDown(UINT virtualKey) {
    return virtualKey < g_current.keys.size() && g_current.keys[virtualKey];
}

UINT GetModifierFlags() {
    UINT flags = (IsKeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (IsKeyDown(VK_CONTROL) ? MK_CONTROL : 0);
    for (const Button& button : kButtons) {
        if (IsKeyDown(button.key)) flags |= button.flag;
    }
    return flags;
}

POINT GetCursorPos(HWND window) {
    return g_current.pointerWindow == window ? g_current.pointer - GetClientArea(window).TopLeft() : kFarOutside;
}

void SetCursor(HWND handle, Cursor cursor) {
    const auto window = FindWindow(handle);
    if (window && std::exchange(window->cursor, cursor) != cursor && window->presenter) {
        window->presenter->CursorChanged();
    }
}

Cursor GetCursor(HWND handle) {
    const auto window = FindWindow(handle);
    return window ? window->cursor : Cursor::Arrow;
}

void SetCapture(HWND window) {
    if (IsWindow(window)) g_capture = window;
}

void ReleaseCapture() {
    // Other windows' messages were held back.
    if (std::exchange(g_capture, HWND::None) != HWND::None) GetDesktop().Wake();
}

HWND GetCapture() {
    return g_capture;
}

HWND GetFocus() {
    return g_focus;
}

}  // namespace platform
