#pragma once

#include <Tavrel/bars/ToolBarEx.h>

#include <QMainWindow>

// The base of a frame: a main window whose docking areas, like its toolbars, answer a right click by sending it
// WM_TOOLBAR_CONTEXTMENU.
class CORVATH_API CDockBarEx : public QMainWindow, public CMessageTarget {
public:
    explicit CDockBarEx(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsRightClickInDockingArea(const QMouseEvent& event) const;
};
