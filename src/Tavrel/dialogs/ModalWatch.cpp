#include "dialogs/ModalWatch.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

CModalWatch::CModalWatch() {
    qApp->installEventFilter(this);
}

CModalWatch::~CModalWatch() {
    qApp->removeEventFilter(this);
}

bool CModalWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    const auto& widget = static_cast<const QWidget&>(*watched);
    // Once the window manager has finished minimising: it may take the owner after the dialog.
    if (widget.isWindow() && widget.isMinimized() && QApplication::activeModalWidget()) {
        QTimer::singleShot(0, this, &CModalWatch::BringBack);
    }
    return false;
}

void CModalWatch::BringBack() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->windowHandle()) return;
    // The dialog and every window that it stands for, whether they are widgets' parents or only the system's.
    for (QWindow* window = modal->windowHandle(); window; window = window->transientParent()) {
        if (window->windowStates() & Qt::WindowMinimized) {
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        }
    }
    for (QWidget* owner = modal->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner->isWindow() && owner->isMinimized())
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    }
    modal->raise();
    modal->activateWindow();
}
