#pragma once

#include <platform/Surface.h>

#include <QColor>
#include <QRect>

namespace platform {

inline QRect ToQt(const RECT& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

inline RECT FromQt(const QRect& rect) {
    return MakeRect(POINT{rect.x(), rect.y()}, SIZE{rect.width(), rect.height()});
}

inline QColor ToQt(COLORREF color) {
    return QColor::fromRgb(ToPixel(color));
}

inline COLORREF FromQt(const QColor& color) {
    return ToColor(color.rgb());
}

}  // namespace platform
