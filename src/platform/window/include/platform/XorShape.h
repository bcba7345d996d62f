#pragma once

#include <platform/Dc.h>

#include <cstdint>
#include <functional>

namespace platform {

// A shape drawn over a window's client area by inversion: a rubber band, a guide line, a caret. It knows when a
// repaint has wiped it out, so it never leaves a trail by erasing what is no longer there.
class CORVATH_API XorShape {
public:
    // Must undo itself when it is run twice.
    using Drawing = std::function<void(Dc&)>;

    // Erases the shape shown before, then draws this one.
    void Show(HWND window, Drawing drawing);
    void Hide();
    bool IsShown() const;

private:
    HWND m_window = HWND::None;
    Drawing m_drawing;
    std::uint64_t m_paintCount = 0;
};

}  // namespace platform
