#include <Tavrel/controls/SliderCtrlEx.h>

#include <QApplication>
#include <QStyleOptionSlider>

CSliderCtrlEx::CSliderCtrlEx(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // A focus event does not say which other widget is involved.
    connect(qApp, &QApplication::focusChanged, &m_connections,
            [this](QWidget* from, QWidget* to) { OnFocusChanged(from, to); });
}

void CSliderCtrlEx::DrawSlider(bool hot) {
    m_bHot = hot;
    update();
}

void CSliderCtrlEx::OnFocusChanged(QWidget* from, QWidget* to) {
    if (from != this && to != this) return;
    const bool gained = to == this;
    DrawSlider(m_bFlat && gained);
    NotifyParent(tSliderFocusNotification{{this, 0, gained ? SLN_SETFOCUS : SLN_KILLFOCUS}, gained ? from : to});
}

void CSliderCtrlEx::enterEvent(QEnterEvent* event) {
    DrawSlider(m_bFlat);
    QSlider::enterEvent(event);
}

void CSliderCtrlEx::leaveEvent(QEvent* event) {
    DrawSlider(m_bFlat && hasFocus());
    QSlider::leaveEvent(event);
}

void CSliderCtrlEx::initStyleOption(QStyleOptionSlider* option) const {
    QSlider::initStyleOption(option);
    option->state.setFlag(QStyle::State_MouseOver, m_bHot && isEnabled());
}
