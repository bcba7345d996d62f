#pragma once

#include <platform/Window.h>

// How a window's content, a scene or a text, maps onto its client area in one direction. The content scrolls when its
// page is less than its maximum, and is centred otherwise.
struct tScrollAxis {
    LONG contentLength = 0;  // pixels, or lines of text
    LONG clientLength = 0;   // the same, at a zoom of 1
    LONG position = 0;       // the start of what is shown, while it scrolls
    float zoom = 1;

    LONG Maximum() const { return contentLength - 1; }
    // How much of the content the client area shows, a cut pixel included.
    LONG Page() const;
    bool Scrolls() const { return Page() < Maximum(); }
    platform::ScrollBar ToScrollBar(bool shown) const { return {Maximum(), Page(), position, shown}; }
    LONG Clamped(std::int64_t wanted) const;
    // Where a scroll bar's request leads; `thumb` counts for the thumb's requests only.
    LONG PositionAfter(platform::ScrollRequest request, LONG thumb = 0) const;

    // Where the zoomed content starts in the client area, and its length there.
    LONG Origin() const;
    LONG ZoomedLength() const;

    LONG ToContent(LONG client) const;
    LONG ToClient(LONG content) const;

private:
    // The zoom at which the content is really drawn, since it takes a whole number of pixels.
    double EffectiveZoom() const;
    LONG Margin() const;
};
