#include "manipulators/items/ResizeRect.h"

#include "framework/Axis.h"

namespace {

using Side = CResizeRect::Side;
using Handle = CResizeRect::eHandlePos;

// In the order of eHandlePos.
constexpr CResizeRect::tSides kSquares[] = {
    {Side::Start, Side::Start}, {Side::Middle, Side::Start}, {Side::End, Side::Start},  {Side::Start, Side::Middle},
    {Side::End, Side::Middle},  {Side::Start, Side::End},    {Side::Middle, Side::End}, {Side::End, Side::End},
};

LONG CenterOf(CResizeRect::Side side, LONG start, LONG end) {
    if (side == Side::Middle) return static_cast<LONG>((std::int64_t{start} + end) / 2);
    return side == Side::Start ? start : end;
}

RECT SquareAt(CResizeRect::tSides sides, const RECT& frame, LONG size) {
    const POINT center{CenterOf(sides.x, frame.left, frame.right), CenterOf(sides.y, frame.top, frame.bottom)};
    return InflateRect(MakeRect(center, center), size / 2);
}

// The two sides that run along the axis, just outside the frame, where the squares leave room.
void DrawSides(platform::Dc& dc, Axis axis, const RECT& rect, LONG handleSize) {
    const RECT frame = OnAxis(axis, rect);
    const RECT first = SquareAt({Side::Start, Side::Start}, frame, handleSize);
    const RECT middle = SquareAt({Side::Middle, Side::Start}, frame, handleSize);
    const RECT last = SquareAt({Side::End, Side::Start}, frame, handleSize);
    if (platform::SaturatedDifference(middle.left, first.right) <= 1) return;
    for (const LONG across : {platform::SaturatedDifference(frame.top, 1), frame.bottom}) {
        dc.Line(PointOn(axis, first.right, across), PointOn(axis, middle.left, across));
        dc.Line(PointOn(axis, middle.right, across), PointOn(axis, last.left, across));
    }
}

}  // namespace

CResizeRect::tSides CResizeRect::SidesOf(eHandlePos handle) {
    return kSquares[static_cast<std::size_t>(handle)];
}

RECT CResizeRect::GetHandleRect(eHandlePos handle) const {
    if (handle == Handle::None) return {};
    return handle == Handle::Inside ? m_rect : SquareAt(SidesOf(handle), m_rect, m_handleSize);
}

Handle CResizeRect::HitHandle(POINT point) const {
    for (int index = 0; index <= static_cast<int>(Handle::Inside); ++index) {
        if (PtInRect(GetHandleRect(Handle{index}), point)) return Handle{index};
    }
    return Handle::None;
}

void CResizeRect::Draw(const platform::Dc& dc) const {
    platform::Dc outline = dc;
    outline.pen = platform::kBlack;
    outline.brush.reset();
    for (const tSides sides : kSquares) outline.Rectangle(SquareAt(sides, m_rect, m_handleSize));
    for (const Axis axis : kAxes) DrawSides(outline, axis, m_rect, m_handleSize);
}
