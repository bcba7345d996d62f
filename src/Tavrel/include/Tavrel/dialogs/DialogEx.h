#pragma once

#include <Tavrel/MessageTarget.h>
#include <helpers/QtSupport.h>

#include <QDialog>

#include <functional>
#include <optional>

class QBoxLayout;
class QLayout;
class QLabel;
class QPushButton;

// The base of every modal dialog of the library.
//
// A derived dialog builds its controls and layout in its constructor, fills them in OnInitDialog, and wires them with
// Connect. Whatever a handler throws ends the dialog and comes out of DoModal, instead of passing through Qt's event
// loop. The controls are the dialog's children and go with it.
class CORVATH_API CDialogEx : public QDialog, public CMessageTarget {
public:
    explicit CDialogEx(QWidget* parent, const QString& title = {});

    // Calls OnInitDialog, shows the dialog and returns what EndDialog was given.
    virtual int DoModal();

    // The first call counts, even one from OnInitDialog. From then on no handler runs.
    void EndDialog(int result);

    // Null when there is no such control, or it is not a `Control`.
    template <class Control = QWidget>
    Control* GetDlgItem(int id) const {
        return dynamic_cast<Control*>(FindControl(*this, id));
    }

    // Qt's two ways out (Escape and the close box take the second) lead to OnOK and OnCancel.
    void accept() override;
    void reject() override;

    void OnException(const std::exception_ptr& error) override;

protected:
    virtual void OnInitDialog();  // UpdateData(false)
    virtual void OnOK();          // UpdateData(true) and, if that succeeds, EndDialog(IDOK)
    virtual void OnCancel();      // EndDialog(IDCANCEL)

    // Copies the controls into the members (`save`) or the members into the controls. False keeps the dialog open.
    virtual bool DoDataExchange(bool save);
    bool UpdateData(bool save = true) { return DoDataExchange(save); }

    // Sees every key and mouse event in the running dialog before `widget` does, and swallows it by answering true.
    // An event that a widget ignores comes again for its parent. A tree's mouse events are for its viewport.
    virtual bool PreTranslateMessage(QWidget& widget, QEvent& event);

    // A new control, to be put in a layout. The tab order is the order of adding.
    template <class Control, class... Arguments>
    Control* Add(int id, Arguments&&... arguments) {
        return NewControl<Control>(this, id, std::forward<Arguments>(arguments)...);
    }

    // The dialog takes the size of its `page` and keeps it; its title bar offers only the close box.
    void FixSize(QLayout& page);

    // A plain-text label whose mnemonic, if it has one, leads to `buddy`.
    QLabel* AddLabel(const QString& text, QWidget* buddy = nullptr, int id = 0);

    // IDOK is the default button and calls OnOK, IDCANCEL calls OnCancel; other buttons are for Connect.
    QPushButton* AddButton(int id, const QString& text);

    // A right-aligned row of the IDOK and IDCANCEL buttons; an empty text leaves its button out.
    QBoxLayout* AddButtonRow(const QString& ok = "&OK", const QString& cancel = "&Cancel");

    // Calls `handler`, which takes no arguments, under Guard for each signal.
    template <class Sender, class Signal, class Handler>
    void Connect(const Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, &m_connections, [this, handler] { Guard(handler); });
    }

    // Calls `handler` under Guard once the present event has been dealt with. That is the time for a message box that
    // a loss of focus gives rise to: opened at once, it would swallow half of the click that moves the focus.
    void Post(std::function<void()> handler);

    // For code that Qt calls some other way: an overridden event function, a signal whose arguments are needed.
    template <class Handler>
    void Guard(const Handler& handler) {
        if (m_result) return;
        try {
            handler();
        } catch (...) {
            OnException(std::current_exception());
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<int> m_result;
    std::exception_ptr m_error;
    QObject m_connections;  // goes before the controls do, so that their last signals find no handler
};
