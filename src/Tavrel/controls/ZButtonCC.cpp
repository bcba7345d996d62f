#include <Tavrel/controls/ZButtonCC.h>

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kSwatchInset = 4;
constexpr int kPushedSwatchInset = 5;

}  // namespace

CZButtonCC::CZButtonCC(QWidget* parent)
    : QPushButton(parent),
      m_swatch(ToColorRef(palette().color(QPalette::Button))),
      m_label(ToColorRef(palette().color(QPalette::ButtonText))) {}

void CZButtonCC::SetBackgroundColor(COLORREF color, bool redraw) {
    m_swatch = color;
    if (redraw) update();
}

void CZButtonCC::SetLabelColor(COLORREF color, bool redraw) {
    m_label = color;
    if (redraw) update();
}

void CZButtonCC::SetIcon(bool redraw) {
    if (redraw) update();
}

void CZButtonCC::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const int inset = isDown() ? kPushedSwatchInset : kSwatchInset;
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(ToQColor(m_swatch));
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));

    if (isEnabled()) option.palette.setColor(QPalette::ButtonText, ToQColor(m_label));
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
