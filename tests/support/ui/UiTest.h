// For tests that work the user interface with real key and mouse events.
#pragma once

#include <Tavrel/MessageTarget.h>
#include <Tavrel/dialogs/MessageBox.h>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gmock/gmock.h>

#include <deque>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

#include "Screenshot.h"

namespace test {

// Starts the user-interface library, and records its message boxes instead of showing them.
class UiTest : public testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    // The text of the one message box that has come up since the last call.
    QString TakeMessage();

    std::vector<tMessageBox> m_messageBoxes;
    std::deque<int> m_answers;  // for the next message boxes; IDOK when there are no more
};

// While it lives, waits for the next modal dialog to be active and then plays the user in it. A dialog that is still
// open two seconds after `user` has returned fails the test and is hidden.
class ModalUser {
public:
    // Dialogs for which `passOver` holds are left to end by themselves.
    explicit ModalUser(std::function<void(QWidget& dialog)> user, bool (*passOver)(const QWidget& dialog) = nullptr);

    bool HasActed() const { return m_acted; }

private:
    QTimer m_poll;
    bool m_acted = false;
};

// Runs the dialog's DoModal with `user` at the controls.
template <class Dialog>
int RunModal(Dialog& dialog, const std::function<void()>& user) {
    const ModalUser player([&](QWidget&) { user(); });
    return dialog.DoModal();
}

// Shows a window and waits until it has the keyboard.
void Activate(QWidget& window);

// Gives a field the focus and types over its text.
void Retype(QWidget* field, const QString& text);
// A key, to whichever widget has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// A left click on a button, or on the box of a check box.
void Click(QWidget* button);

}  // namespace test
