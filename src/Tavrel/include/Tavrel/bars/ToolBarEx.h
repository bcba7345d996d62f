#pragma once

#include <Tavrel/MessageTarget.h>
#include <Tavrel/Resource.h>

#include <QToolBar>

// To the frame: the user has asked for the context menu of the toolbars.
inline constexpr UINT WM_TOOLBAR_CONTEXTMENU = 0x5400;

// A toolbar with normal, hot and disabled pictures, whose buttons send their commands to the message target above it
// and never take the focus. It may be a member of its frame or a child that the frame deletes.
class CORVATH_API CToolBarEx : public QToolBar, public CMessageTarget {
public:
    // Loads the buttons and pictures; a parent that is a main window docks the bar in `area`. False when the toolbar
    // or a strip does not exist.
    bool CreateEx(QWidget* parent, UINT toolBarId, UINT normalId, UINT hotId, UINT disabledId, int imageWidth,
                  int imageHeight, Qt::ToolButtonStyle controlStyle, Qt::ToolBarArea area, int controlId);
    // With the toolbar's own strips, no labels, and its id as control id.
    bool CreateEx(QWidget* parent, UINT toolBarId, Qt::ToolBarArea area = Qt::TopToolBarArea);

    bool AttachImages();

    // Gives the buttons of a bar with labels the size of the first one.
    void DisplayLabels();

    // Asks the frame for the state of every button. The bar does so after its own commands; the frame does whenever
    // anything else may have changed a state.
    void UpdateButtons();

    // Null for a command that has no button.
    QAction* GetButton(UINT command) const;

protected:
    // The last step of CreateEx, for a bar that carries controls of its own.
    virtual bool CreateControls() { return true; }

    // Puts a control, which the bar then owns, in the place of the button with that command.
    bool PlaceControl(UINT command, QWidget* control, int width);

    LRESULT SendToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct tButton {
        UINT command;
        QAction* action;
    };

    void AddButton(UINT command);

    std::vector<tButton> m_buttons;  // in the order of the strips' cells
    UINT m_normalId = 0;
    UINT m_hotId = 0;
    UINT m_disabledId = 0;
};
