#pragma once

#include <platform/WindowMessages.h>

#include <string_view>
#include <utility>

// The frame-list window keeps the program's top-level frames, newest first, and destroys those that are left when it
// goes. The same numbers mean other things when they are sent to a frame.

// lParam: const CREATESTRUCT*, whose bounds are replaced by the next place of the cascade. Answers the frame, or 0.
inline constexpr UINT MSDIM_CREATE = 0x7FC;
// wParam: a window, listed or not. Answers whether it was destroyed.
inline constexpr UINT MSDIM_DESTROY = 0x7FD;
inline constexpr UINT MSDIM_GETFRAMECOUNT = 0x7FE;
inline constexpr UINT MSDIM_GETFIRSTFRAME = 0x7FF;
// wParam: a frame, or 0 for the newest. Answers the next older one; 0 after the last and for a stranger.
inline constexpr UINT MSDIM_GETNEXTFRAME = 0x800;

// Where the cascade starts, under the application's key. The frames write it.
inline constexpr std::string_view kPlacementKey = "Windows Initialization";
inline constexpr std::pair<std::string_view, std::int32_t RECT::*> kPlacementValues[] = {
    {"left", &RECT::left}, {"top", &RECT::top}, {"right", &RECT::right}, {"bottom", &RECT::bottom}};
