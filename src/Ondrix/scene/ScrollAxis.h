#pragma once

#include <platform/WindowMessages.h>

// How the scene maps onto the client area in one direction. The scene scrolls when its page is less than its maximum,
// and is centred otherwise. The markup view scrolls its text by the same rules.
struct tScrollAxis {
    LONG sceneLength = 0;   // scene pixels
    LONG clientLength = 0;  // client pixels
    LONG position = 0;      // the first scene pixel shown, while it scrolls
    float zoom = 1;

    LONG Maximum() const { return sceneLength - 1; }
    // How many scene pixels the client area shows, a cut one included.
    LONG Page() const;
    bool Scrolls() const { return Page() < Maximum(); }
    LONG Clamped(std::int64_t wanted) const;
    // Where a scroll bar's request leads; `thumb` counts for the thumb's requests only.
    LONG PositionAfter(platform::ScrollRequest request, LONG thumb = 0) const;

    // Where the zoomed scene starts in the client area, and its length there.
    LONG Origin() const;
    LONG ZoomedLength() const;

    LONG ToScene(LONG client) const;
    LONG ToClient(LONG scene) const;

private:
    // The zoom at which the scene is really drawn, since it takes a whole number of pixels.
    double EffectiveZoom() const;
    LONG Margin() const;
};
