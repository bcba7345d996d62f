#include "rulers/RulerDrawing.h"

#include "framework/Gfx.h"

platform::Font StageFont(int height, bool vertical) {
    return GfxCreateFont("Arial", height, vertical);
}

platform::Dc RulerTextDc(const platform::Dc& dc, Axis axis) {
    constexpr int kTopFontHeight = 12;
    constexpr int kLeftFontHeight = 10;
    platform::Dc text = dc;
    text.font = axis == Axis::X ? StageFont(kTopFontHeight) : StageFont(kLeftFontHeight, true);
    text.textAlign = axis == Axis::X ? platform::TextAlign::Top : platform::TextAlign::Bottom;
    text.textBackground.reset();
    return text;
}

void DrawLineAcross(platform::Dc& dc, Axis axis, LONG along, SIZE picture) {
    dc.Line(PointOn(axis, along), PointOn(axis, along, OnAxis(axis, picture).cy));
}

void DrawMarker(const platform::Dc& dc, Axis axis, LONG along, LONG base, SIZE picture) {
    constexpr LONG kHalfBase = 2;
    constexpr LONG kHeight = 4;
    if (along < 1 || along >= OnAxis(axis, picture).cx) return;
    platform::Dc solid = dc;
    solid.brush = solid.pen;
    solid.Triangle(PointOn(axis, along, base + kHeight), PointOn(axis, along - kHalfBase, base),
                   PointOn(axis, along + kHalfBase, base));
}

void DrawShadow(engine::IBitmap& bitmap, const RECT& rect, LONG depth) {
    constexpr platform::Pixel kShade = platform::ToPixel(platform::kBlack, 0x40);
    const RECT shadow = OffsetRect(rect, {depth, depth});
    FillAlphaRect(bitmap, {rect.right, shadow.top, shadow.right, shadow.bottom}, kShade);
    FillAlphaRect(bitmap, {shadow.left, rect.bottom, rect.right, shadow.bottom}, kShade);
}

void ShadeRuler(const tRullerCanvas& ruler, Axis axis, const RECT& rect, platform::Pixel color) {
    const RECT extent = OnAxis(axis, NormalizeRect(rect));
    const RECT strip{extent.left, 0, extent.right, OnAxis(axis, SizeOf(ruler.bitmap)).cy - 1};
    FillAlphaRect(ruler.bitmap, OnAxis(axis, strip), color);
}

void DrawRulerLabel(const tRullerCanvas& ruler, Axis axis, LONG from, LONG to, std::string_view text) {
    constexpr LONG kPadding = 2;
    constexpr LONG kShadowDepth = 2;
    platform::Dc dc = RulerTextDc(ruler.dc, axis);
    const SIZE extent = dc.GetTextExtent(text);
    const LONG thickness = OnAxis(axis, SizeOf(ruler.bitmap)).cy;
    const POINT start{platform::Saturate((std::int64_t{from} + to - extent.cx) / 2), (thickness - extent.cy) / 2};
    const RECT cell = MakeRect(start - POINT{kPadding, 0}, SIZE{extent.cx + 2 * kPadding, extent.cy});
    // The lines of some faces are taller than the ruler.
    const RECT box = OnAxis(axis, IntersectRect(cell, {cell.left, 0, cell.right, thickness}));
    dc.Rectangle(box);
    DrawShadow(ruler.bitmap, box, kShadowDepth);
    dc.TextOut(OnAxis(axis, start), text);
}
