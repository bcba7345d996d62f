#include <platform/Dc.h>
#include <platform/Desktop.h>

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr Pixel kColorBits = 0x00FFFFFF;

// The four sides of a one-pixel frame. No pixel is in two of them, which matters when they invert.
std::array<RECT, 4> SidesOf(const RECT& rect) {
    if (rect.Width() <= 2 || rect.Height() <= 2) return {rect};
    const RECT inner = InflateRect(rect, -1);
    return {{{rect.left, rect.top, rect.right, inner.top},
             {rect.left, inner.bottom, rect.right, rect.bottom},
             {rect.left, inner.top, inner.left, inner.bottom},
             {inner.right, inner.top, rect.right, inner.bottom}}};
}

// Positive on one side of the line through a and b, negative on the other.
double SideOf(POINT a, POINT b, POINT point) {
    return (double(b.x) - a.x) * (double(point.y) - a.y) - (double(b.y) - a.y) * (double(point.x) - a.x);
}

RECT PixelAt(POINT point) {
    return MakeRect(point, SIZE{1, 1});
}

std::int32_t NearestSource(std::int64_t offset, std::int32_t sourceLength, std::int32_t targetLength) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(offset * sourceLength / targetLength, sourceLength - 1));
}

}  // namespace

Dc::Dc(PixelSpan target, const RECT& area)
    : m_target(target), m_origin(area.TopLeft()), m_clip(IntersectRect(area, target.Bounds())) {}

RECT Dc::ClipRect() const {
    return OffsetRect(m_clip, POINT{} - m_origin);
}

void Dc::IntersectClipRect(const RECT& rect) {
    m_clip = VisiblePart(rect);
}

RECT Dc::VisiblePart(const RECT& rect) const {
    return IntersectRect(OffsetRect(rect, m_origin), m_clip);
}

COLORREF Dc::GetPixel(POINT point) const {
    point = point + m_origin;
    return PtInRect(m_clip, point) ? ToColor(m_target.Row(point.y)[point.x]) : kBlack;
}

void Dc::Paint(const RECT& rect, COLORREF color, RasterOp op) {
    const RECT visible = VisiblePart(rect);
    const Pixel pixel = ToPixel(color);
    const Pixel inverted = op == RasterOp::Not ? kColorBits : ~pixel & kColorBits;
    for (std::int32_t y = visible.top; y < visible.bottom; ++y) {
        Pixel* const begin = m_target.Row(y) + visible.left;
        Pixel* const end = begin + visible.Width();
        if (op == RasterOp::Copy) {
            std::fill(begin, end, pixel);
        } else {
            std::for_each(begin, end, [inverted](Pixel& target) { target ^= inverted; });
        }
    }
}

void Dc::PaintFrame(const RECT& rect, COLORREF color, RasterOp op) {
    for (const RECT& side : SidesOf(rect)) Paint(side, color, op);
}

void Dc::FillRect(const RECT& rect, COLORREF color) {
    Paint(rect, color, RasterOp::Copy);
}

void Dc::FrameRect(const RECT& rect, COLORREF color) {
    PaintFrame(rect, color, RasterOp::Copy);
}

void Dc::DrawEdge(const RECT& rect) {
    FrameRect(rect, GetSysColor(SysColor::ButtonShadow));
}

void Dc::DrawFocusRect(const RECT& rect) {
    for (const RECT& side : SidesOf(NormalizeRect(rect))) {
        const RECT visible = VisiblePart(side);
        for (std::int32_t y = visible.top; y < visible.bottom; ++y) {
            const bool startsWithGap = ((visible.left - m_origin.x) ^ (y - m_origin.y)) & 1;
            for (std::int32_t x = visible.left + startsWithGap; x < visible.right; x += 2) {
                m_target.Row(y)[x] ^= kColorBits;
            }
        }
    }
}

void Dc::BitBlt(POINT at, PixelSpan source) {
    const RECT visible = VisiblePart(OffsetRect(source.Bounds(), at));
    const POINT from = visible.TopLeft() - m_origin - at;
    for (std::int32_t row = 0; row < visible.Height(); ++row) {
        std::copy_n(source.Row(from.y + row) + from.x, visible.Width(), m_target.Row(visible.top + row) + visible.left);
    }
}

void Dc::StretchBlt(const RECT& rect, PixelSpan source) {
    const RECT visible = VisiblePart(rect);
    if (visible.IsEmpty() || source.Bounds().IsEmpty()) return;
    const POINT first = visible.TopLeft() - m_origin - rect.TopLeft();

    std::vector<std::int32_t> columns(static_cast<std::size_t>(visible.Width()));
    std::int64_t offset = first.x;
    for (std::int32_t& column : columns) column = NearestSource(offset++, source.size.cx, rect.Width());

    const Pixel* previous = nullptr;
    for (std::int32_t row = 0; row < visible.Height(); ++row) {
        const Pixel* const from = source.Row(NearestSource(std::int64_t{first.y} + row, source.size.cy, rect.Height()));
        Pixel* const to = m_target.Row(visible.top + row) + visible.left;
        if (std::exchange(previous, from) == from) {
            std::copy_n(to - m_target.size.cx, columns.size(), to);
        } else {
            std::transform(columns.begin(), columns.end(), to, [from](std::int32_t column) { return from[column]; });
        }
    }
}

void Dc::LineTo(POINT point) {
    const POINT from = std::exchange(m_position, point);
    if (from == point) return;
    // The last pixel drawn is the one before the end point.
    const POINT last = point - POINT{(point.x > from.x) - (point.x < from.x), (point.y > from.y) - (point.y < from.y)};
    Paint(UnionRect(PixelAt(from), PixelAt(last)), pen, rasterOp);
}

void Dc::Line(POINT from, POINT to) {
    MoveTo(from);
    LineTo(to);
}

void Dc::Rectangle(const RECT& rect) {
    const RECT outer = NormalizeRect(rect);
    PaintFrame(outer, pen, rasterOp);
    if (brush) Paint(InflateRect(outer, -1), *brush, rasterOp);
}

void Dc::Triangle(POINT a, POINT b, POINT c) {
    const RECT box = UnionRect(UnionRect(PixelAt(a), PixelAt(b)), PixelAt(c));
    const auto contains = [&](POINT point) {
        const auto [least, most] = std::minmax({SideOf(a, b, point), SideOf(b, c, point), SideOf(c, a, point)});
        return PtInRect(box, point) && (least >= 0 || most <= 0);
    };
    const RECT visible = IntersectRect(box, ClipRect());
    for (std::int32_t y = visible.top; y < visible.bottom; ++y) {
        for (std::int32_t x = visible.left; x < visible.right; ++x) {
            if (!contains({x, y})) continue;
            const bool inner =
                contains({x - 1, y}) && contains({x + 1, y}) && contains({x, y - 1}) && contains({x, y + 1});
            if (const auto color = inner ? brush : pen) Paint(PixelAt({x, y}), *color, rasterOp);
        }
    }
}

}  // namespace platform
