// Small things that the library's controls and dialogs have in common.
#pragma once

#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

// Of the main keyboard or of the keypad.
constexpr bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A label, owned by `parent`, that never takes its text for markup.
QLabel* NewLabel(QWidget* parent, const QString& text = {}, int id = 0);

// The font of what the library paints by hand.
QFont PanelFont(int pixelHeight);

// The window, moved and if need be shrunk to lie on the screen that has `anchor`, or else on the first.
QRect KeepOnScreen(QRect window, QPoint anchor);

inline QRect KeepOnScreen(QRect window) {
    return KeepOnScreen(window, window.center());
}
