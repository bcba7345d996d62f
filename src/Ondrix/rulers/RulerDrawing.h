#pragma once

#include <string_view>

#include "framework/Axis.h"
#include "scene/SceneInterfaces.h"

// What rulers, guides and mouse tools draw alike, for either axis.

inline LONG ToClient(const ISceneScroller& scroller, Axis axis, LONG scene) {
    return Along(axis, scroller.BitmapToScreen(PointOn(axis, scene)));
}

inline LONG ToScene(const ISceneScroller& scroller, Axis axis, LONG client) {
    return Along(axis, scroller.ScreenToBitmap(PointOn(axis, client)));
}

// The type of everything that is written on the stage.
platform::Font StageFont(int height, bool vertical = false);

// A copy of `dc` that writes along that ruler, from a point on the ruler's outer edge.
platform::Dc RulerTextDc(const platform::Dc& dc, Axis axis);

// With the pen, from one edge of a picture of that size to the other.
void DrawLineAcross(platform::Dc& dc, Axis axis, LONG along, SIZE picture);

// A small solid triangle in the pen's colour, which points away from `base`. Nothing when it lies off the picture.
void DrawMarker(const platform::Dc& dc, Axis axis, LONG along, LONG base, SIZE picture);

// Shades the strips that a light from the top left leaves beside and under the rectangle.
void DrawShadow(engine::IBitmap& bitmap, const RECT& rect, LONG depth);

// Shades the extent that a client rectangle has along the ruler, up to the line that closes the ruler.
void ShadeRuler(const tRullerCanvas& ruler, Axis axis, const RECT& rect, platform::Pixel color);
// The text in a box with a shadow, midway between two positions on a ruler.
void DrawRulerLabel(const tRullerCanvas& ruler, Axis axis, LONG from, LONG to, std::string_view text);
