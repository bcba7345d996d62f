#pragma once

#include <platform/WindowMessages.h>

#include <exception>
#include <utility>

class QWidget;

inline constexpr UINT WM_COMMAND = 0x0111;  // wParam: the command

// Carries the state of one command from whoever runs it to whatever shows it. By itself it only takes note.
class CORVATH_API CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool enabled) { m_enabled = enabled; }
    virtual void SetCheck(bool checked) { m_checked = checked; }

    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }

private:
    bool m_enabled = true;
    bool m_checked = false;
};

// The second base of a widget that listens to its controls: a frame, a view, a dialog. A message sent to a widget
// reaches the nearest target at or above it, so the containers that layouts put in between do not matter.
class CORVATH_API CMessageTarget {
public:
    // By default WM_COMMAND goes to OnCmdMsg and everything else is answered with 0.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Runs a command or, given `update`, only tells its state. False when the command is not this target's.
    virtual bool OnCmdMsg(UINT command, CCmdUI* update);

    // Gets what a handler threw, which must not pass through Qt. By default it is shown in a message box.
    virtual void OnException(const std::exception_ptr& error);

protected:
    virtual ~CMessageTarget() = default;
};

// The head of the record that a control's WM_NOTIFY points to in lParam. It lives as long as the call.
struct tControlNotification {
    QWidget* from;
    UINT id;
    UINT code;
};

// The nearest target at or above `widget`; null when there is none.
CORVATH_API CMessageTarget* FindMessageTarget(QWidget* widget);

// These four never throw, and answer 0 or false when nobody listens.
CORVATH_API LRESULT SendToWidget(QWidget* widget, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
CORVATH_API LRESULT NotifyParent(const tControlNotification& notification);
CORVATH_API bool UpdateCommand(QWidget* widget, UINT command, CCmdUI& update);
// Sends WM_COMMAND unless the target says that the command is disabled right now.
CORVATH_API bool SendCommand(QWidget* widget, UINT command);

CORVATH_API void SetControlId(QWidget& control, int id);
// 0 for a widget that was given none.
CORVATH_API int GetControlId(const QWidget& control);
// The widget with that id at any depth under `parent`, in the same window or not; null when there is none.
CORVATH_API QWidget* FindControl(const QWidget& parent, int id);

// A control with that id, owned by `parent`, which its constructor takes after the arguments.
template <class Control, class... Arguments>
Control* NewControl(QWidget* parent, int id, Arguments&&... arguments) {
    auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
    SetControlId(*control, id);
    return control;
}
