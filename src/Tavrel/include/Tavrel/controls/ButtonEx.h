#pragma once

#include <platform/Types.h>

#include <QPushButton>

// A push button that shows an icon, and a second one while it has the focus.
class CORVATH_API CButtonEx : public QPushButton {
public:
    explicit CButtonEx(QWidget* parent = nullptr);

    // A null icon leaves the one that was set before.
    void SetIcons(const QIcon& normal, const QIcon& focused);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QIcon m_hIcon;
    QIcon m_hIconFocus;
};
