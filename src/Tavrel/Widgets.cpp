#include "Widgets.h"

#include <Tavrel/MessageTarget.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

QLabel* NewLabel(QWidget* parent, const QString& text, int id) {
    auto* label = NewControl<QLabel>(parent, id);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QFont PanelFont(int pixelHeight) {
    QFont font("Tahoma");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

QRect KeepOnScreen(QRect window, QPoint anchor) {
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    window.setSize(window.size().boundedTo(area.size()));
    window.moveTo(std::clamp(window.x(), area.x(), area.x() + area.width() - window.width()),
                  std::clamp(window.y(), area.y(), area.y() + area.height() - window.height()));
    return window;
}
