#include <Tavrel/controls/ButtonEx.h>

CButtonEx::CButtonEx(QWidget* parent) : QPushButton(parent) {}

void CButtonEx::SetIcons(const QIcon& normal, const QIcon& focused) {
    if (!normal.isNull()) m_hIcon = normal;
    if (!focused.isNull()) m_hIconFocus = focused;
    setIcon(m_hIcon);
}

void CButtonEx::focusInEvent(QFocusEvent* event) {
    if (!m_hIconFocus.isNull()) setIcon(m_hIconFocus);
    QPushButton::focusInEvent(event);
}

void CButtonEx::focusOutEvent(QFocusEvent* event) {
    if (!m_hIconFocus.isNull()) setIcon(m_hIcon);
    QPushButton::focusOutEvent(event);
}
