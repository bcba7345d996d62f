#pragma once

#include <platform/Numbers.h>

#include <algorithm>
#include <cstdint>

// Integer geometry. A rectangle excludes its right and bottom edges, and may be mirrored (left > right or
// top > bottom); a mirrored rectangle counts as empty until it is normalised. Arithmetic saturates, because
// coordinates come from documents and from zoom factors of any size.

namespace platform {

constexpr std::int32_t SaturatedSum(std::int64_t a, std::int64_t b) {
    return Saturate(a + b);
}

constexpr std::int32_t SaturatedDifference(std::int64_t a, std::int64_t b) {
    return Saturate(a - b);
}

}  // namespace platform

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const POINT&) const = default;

    friend constexpr POINT operator+(POINT a, POINT b) {
        return {platform::SaturatedSum(a.x, b.x), platform::SaturatedSum(a.y, b.y)};
    }
    friend constexpr POINT operator-(POINT a, POINT b) {
        return {platform::SaturatedDifference(a.x, b.x), platform::SaturatedDifference(a.y, b.y)};
    }
};

struct SIZE {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    bool operator==(const SIZE&) const = default;
};

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const RECT&) const = default;

    constexpr std::int32_t Width() const { return platform::SaturatedDifference(right, left); }
    constexpr std::int32_t Height() const { return platform::SaturatedDifference(bottom, top); }
    constexpr SIZE Size() const { return {Width(), Height()}; }
    constexpr POINT TopLeft() const { return {left, top}; }
    constexpr POINT BottomRight() const { return {right, bottom}; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
};

constexpr RECT MakeRect(POINT topLeft, POINT bottomRight) {
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

constexpr RECT MakeRect(POINT topLeft, SIZE size) {
    return MakeRect(topLeft, topLeft + POINT{size.cx, size.cy});
}

constexpr RECT MakeRect(SIZE size) {
    return {0, 0, size.cx, size.cy};
}

constexpr RECT NormalizeRect(const RECT& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

constexpr RECT OffsetRect(const RECT& rect, POINT delta) {
    return MakeRect(rect.TopLeft() + delta, rect.BottomRight() + delta);
}

constexpr RECT InflateRect(const RECT& rect, std::int32_t margin) {
    return MakeRect(rect.TopLeft() - POINT{margin, margin}, rect.BottomRight() + POINT{margin, margin});
}

constexpr bool PtInRect(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// All zero when the two do not meet.
constexpr RECT IntersectRect(const RECT& a, const RECT& b) {
    const RECT common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return common.IsEmpty() ? RECT{} : common;
}

// An empty rectangle adds nothing.
constexpr RECT UnionRect(const RECT& a, const RECT& b) {
    if (a.IsEmpty()) return b.IsEmpty() ? RECT{} : b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
