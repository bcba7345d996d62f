#include <Tavrel/bars/DockBarEx.h>

#include <QMouseEvent>

CDockBarEx::CDockBarEx(QWidget* parent) : QMainWindow(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);  // Qt's own list of toolbars: the frame decides what to show
}

// A docking area is no widget: it is what the window's children leave free.
bool CDockBarEx::IsRightClickInDockingArea(const QMouseEvent& event) const {
    return event.button() == Qt::RightButton && !childAt(event.position().toPoint());
}

void CDockBarEx::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(IsRightClickInDockingArea(*event));
}

void CDockBarEx::mouseReleaseEvent(QMouseEvent* event) {
    event->setAccepted(IsRightClickInDockingArea(*event));
    if (event->isAccepted()) SendToWidget(this, WM_TOOLBAR_CONTEXTMENU);
}
