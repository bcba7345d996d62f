#pragma once

#include <platform/WindowMessages.h>

#include <optional>

namespace platform {

enum class InputKind {
    Move,
    ButtonDown,
    ButtonUp,
    DoubleClick,
    Leave,
    KeyDown,
    KeyUp,
    FocusIn,
    FocusOut,
    Interrupt,  // a menu took the input: keys and capture are lost, but not the focus
};

// The keys and buttons that the toolkit reports as held along with an event.
struct HeldKeys {
    bool shift = false;
    bool control = false;
    bool alt = false;
    UINT buttons = 0;  // MK flags
};

struct Input {
    InputKind kind = InputKind::Move;
    POINT point{};  // window coordinates; read for Move and the three button kinds
    UINT key = 0;   // the virtual key or button (VK_LBUTTON...) that goes down or up
    // Corrects the key table for what changed while another window had the focus. None: it follows the events alone.
    std::optional<HeldKeys> held{};
};

// The one way in for the user's input. It only queues: whether a pointer event is a client or a non-client message is
// decided when its turn comes, by the capture and WM_NCHITTEST of that moment.
CORVATH_API void Inject(HWND window, const Input& input);

}  // namespace platform
