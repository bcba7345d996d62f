#pragma once

#include <platform/WindowMessages.h>

// The read-only markup view takes its text with WM_SETTEXT. Each of these redraws and answers 1.

inline constexpr UINT ZVM_SETWNDBGCOLOR = 0x1400;  // lParam: COLORREF
inline constexpr UINT ZVM_SETTXTBGCOLOR = 0x1401;  // lParam: COLORREF, for text set later
inline constexpr UINT ZVM_SETTXTCOLOR = 0x1402;    // lParam: COLORREF, for text set later
inline constexpr UINT ZVM_SETFONT = 0x1403;        // lParam: const platform::Font*, which is copied; null answers 0
inline constexpr UINT ZVM_SELECTLINE = 0x1404;     // wParam: a line, counted from 0, which is brought into view
