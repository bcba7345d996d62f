#pragma once

#include <Tavrel/MessageTarget.h>

#include <QListWidget>

#include <cstdint>

// What a selector sends to its owner.
enum : UINT {
    WM_SELECTOR_CHANGE = 0x240A,  // wParam 0 before a run of WM_SELECTOR_ITEM, 1 after it
    WM_SELECTOR_ITEM = 0x2417,    // wParam: the row's value; lParam: 1 when it is now on, else 0
};

// A popup list of rows that are switched on and off, under a small title bar of its own. It is a child of its owner,
// and deletes itself when it loses the focus, on Escape and on Enter: whoever keeps it needs a QPointer.
class CORVATH_API CSelector : public QListWidget {
public:
    // Opens an empty list, with the focus, at a point of the owner.
    static CSelector* Create(QPoint point, QWidget& owner);

    // Appends a row and fits the popup's width to it.
    void AddItem(const QString& text, std::uintptr_t value, bool state);

    // Toggles a row and, when it is selected, gives the other selected rows the same state.
    void SelectItems(int row);

    // Closes the popup; while the owner is being told of a change, only after that.
    void DestroyMiniWnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit CSelector(QWidget& owner);

    void Place(int width);
    // Toggles the row whose check box is clicked; false for a click outside the check-box column.
    bool ClickCheckBox(const QMouseEvent& event);

    QWidget* m_caption;
    QPoint m_corner;  // on the screen
    bool m_checkBoxPressed = false;
    bool m_reporting = false;
    bool m_closeWanted = false;
};
