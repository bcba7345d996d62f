#include <Tavrel/MessageTarget.h>
#include <Tavrel/dialogs/MessageBox.h>

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kControlIdProperty[] = "controlId";

template <class Call>
LRESULT CallTarget(QWidget* widget, Call call) {
    CMessageTarget* target = FindMessageTarget(widget);
    if (!target) return 0;
    const QPointer<QWidget> alive = dynamic_cast<QWidget*>(target);
    try {
        return call(*target);
    } catch (...) {
        // The handler may have closed its own window before it failed.
        if (alive) {
            target->OnException(std::current_exception());
        } else {
            ShowError(nullptr, std::current_exception());
        }
        return 0;
    }
}

}  // namespace

LRESULT CMessageTarget::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    return message == WM_COMMAND && OnCmdMsg(static_cast<UINT>(wParam), nullptr);
}

bool CMessageTarget::OnCmdMsg(UINT, CCmdUI*) {
    return false;
}

void CMessageTarget::OnException(const std::exception_ptr& error) {
    ShowError(dynamic_cast<QWidget*>(this), error);
}

CMessageTarget* FindMessageTarget(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* target = dynamic_cast<CMessageTarget*>(widget)) return target;
    }
    return nullptr;
}

LRESULT SendToWidget(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallTarget(widget, [&](CMessageTarget& target) { return target.OnMessage(message, wParam, lParam); });
}

LRESULT NotifyParent(const tControlNotification& notification) {
    return SendToWidget(notification.from->parentWidget(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
}

bool UpdateCommand(QWidget* widget, UINT command, CCmdUI& update) {
    return CallTarget(widget, [&](CMessageTarget& target) { return target.OnCmdMsg(command, &update); });
}

bool SendCommand(QWidget* widget, UINT command) {
    CCmdUI state;
    UpdateCommand(widget, command, state);
    return state.IsEnabled() && SendToWidget(widget, WM_COMMAND, command);
}

void SetControlId(QWidget& control, int id) {
    control.setProperty(kControlIdProperty, id);
}

int GetControlId(const QWidget& control) {
    return control.property(kControlIdProperty).toInt();
}

QWidget* FindControl(const QWidget& parent, int id) {
    for (QWidget* child : parent.findChildren<QWidget*>()) {
        if (GetControlId(*child) == id) return child;
    }
    return nullptr;
}
