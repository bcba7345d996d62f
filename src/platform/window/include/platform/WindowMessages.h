#pragma once

#include <platform/Geometry.h>
#include <platform/Types.h>

#include <cstdint>
#include <string>
#include <type_traits>

// The messages that every window understands, and how values travel in their two parameters.

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Life and layout
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;  // lParam: const CREATESTRUCT*; -1 refuses the creation
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;      // the client area changed; GetClientRect has its new size
inline constexpr UINT WM_ACTIVATE = 0x0006;  // wParam: WA_INACTIVE or WA_ACTIVE
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;  // lParam: const char*, UTF-8
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_NOTIFY = 0x004E;      // lParam: const NMHDR*, owned by the sender
inline constexpr UINT WM_NCCREATE = 0x0081;    // lParam: const CREATESTRUCT*; 0 refuses the creation
inline constexpr UINT WM_NCDESTROY = 0x0082;   // the last message
inline constexpr UINT WM_NCCALCSIZE = 0x0083;  // lParam: RECT*, the whole window, to be narrowed to the client area
inline constexpr UINT WM_NCHITTEST = 0x0084;   // lParam: point in window coordinates; answers an HT code
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_TIMER = 0x0113;    // wParam: the timer's id
inline constexpr UINT WM_HSCROLL = 0x0114;  // wParam: see MakeScrollParam
inline constexpr UINT WM_VSCROLL = 0x0115;

// Keys. wParam: virtual key; lParam: repeat count in the low word, and the kKey bits.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;  // Alt, or a key while Alt is held
inline constexpr UINT WM_SYSKEYUP = 0x0105;

// The pointer over the client area, or anywhere while captured. wParam: MK flags; lParam: client point.
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;

// The pointer over the rest of the window. wParam: HT code; lParam: point in window coordinates.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;

inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;
inline constexpr LRESULT HTBORDER = 18;

inline constexpr UINT MK_LBUTTON = 0x01;
inline constexpr UINT MK_RBUTTON = 0x02;
inline constexpr UINT MK_SHIFT = 0x04;
inline constexpr UINT MK_CONTROL = 0x08;
inline constexpr UINT MK_MBUTTON = 0x10;

// Virtual keys. Letters and digits are their capital ASCII codes.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;

// Begins every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom = HWND::None;
    std::uintptr_t idFrom = 0;
    UINT code = 0;
};

struct CREATESTRUCT {
    std::string className{};
    std::string title{};
    RECT bounds{};  // on the screen, or in the parent
    HWND parent = HWND::None;
    void* params = nullptr;  // for the class's own use
};

namespace platform {

inline constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;
inline constexpr LPARAM kKeyGoingUp = LPARAM{1} << 31;

// A pointer, enumerator or integer as a message parameter or result.
template <class T>
LPARAM ToParam(T value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<LPARAM>(value);
    } else {
        static_assert(!std::is_floating_point_v<T>, "floats travel by pointer");
        return static_cast<LPARAM>(value);
    }
}

template <class T, class Param>
T FromParam(Param param) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(param);
    } else {
        return static_cast<T>(param);
    }
}

// A point travels as two signed 16-bit halves.
constexpr LPARAM MakePointParam(POINT point) {
    const auto half = [](std::int32_t value) {
        return static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
    };
    return LPARAM{half(point.x)} | LPARAM{half(point.y)} << 16;
}

constexpr POINT PointFromParam(LPARAM param) {
    return {static_cast<std::int16_t>(param), static_cast<std::int16_t>(param >> 16)};
}

// What the user did to a scroll bar. Backward is left or up.
enum class ScrollRequest : std::uint16_t {
    LineBackward,
    LineForward,
    PageBackward,
    PageForward,
    ThumbPosition,
    ThumbTrack,
    Start,
    End,
    EndScroll,
};

// The request takes the low word; the thumb position takes all the bits above it.
constexpr WPARAM MakeScrollParam(ScrollRequest request, std::int32_t thumb = 0) {
    return static_cast<WPARAM>(request) | WPARAM{static_cast<std::uint32_t>(thumb)} << 16;
}

constexpr ScrollRequest ScrollRequestFromParam(WPARAM param) {
    return static_cast<ScrollRequest>(static_cast<std::uint16_t>(param));
}

constexpr std::int32_t ThumbFromParam(WPARAM param) {
    return static_cast<std::int32_t>(param >> 16);
}

}  // namespace platform
