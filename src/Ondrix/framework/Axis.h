#pragma once

#include <platform/Geometry.h>

// The direction in which something measures: X for the top ruler and for vertical guides, Y for the left ruler and for
// horizontal guides. Code for both is written for X, and turns its shapes with OnAxis.
enum class Axis { X, Y };

inline constexpr Axis kAxes[] = {Axis::X, Axis::Y};

// Exchanges x and y for the Y axis, so it also undoes itself.
constexpr POINT OnAxis(Axis axis, POINT point) {
    return axis == Axis::X ? point : POINT{point.y, point.x};
}

constexpr SIZE OnAxis(Axis axis, SIZE size) {
    return axis == Axis::X ? size : SIZE{size.cy, size.cx};
}

constexpr RECT OnAxis(Axis axis, const RECT& rect) {
    return MakeRect(OnAxis(axis, rect.TopLeft()), OnAxis(axis, rect.BottomRight()));
}

constexpr std::int32_t Along(Axis axis, POINT point) {
    return OnAxis(axis, point).x;
}

constexpr POINT PointOn(Axis axis, std::int32_t along, std::int32_t across = 0) {
    return OnAxis(axis, POINT{along, across});
}

constexpr std::int64_t Distance(std::int64_t a, std::int64_t b) {
    return a < b ? b - a : a - b;
}
