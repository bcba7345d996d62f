// What the system's values are called on Qt's side, and how dialogs end.
#pragma once

#include <platform/Types.h>

#include <QColor>
#include <QString>

// The ids of the standard buttons, which are also the results of the dialogs that they end.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor ToQColor(COLORREF color) {
    return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

inline COLORREF ToColorRef(const QColor& color) {
    return static_cast<COLORREF>(color.red() | color.green() << 8 | color.blue() << 16);
}
