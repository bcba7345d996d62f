#include "UiTest.h"

#include <Tavrel/Library.h>

#include <QApplication>
#include <QPointer>

namespace test {

UiTest::UiTest() {
    EXPECT_EQ(InitUserInterface(), S_OK);
    SetMessageBoxHandler([this](const tMessageBox& box) {
        m_messageBoxes.push_back(box);
        if (m_answers.empty()) return int{IDOK};
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

UiTest::~UiTest() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMessageBoxHandler({});
    UninitUserInterface();
}

QString UiTest::TakeMessage() {
    EXPECT_EQ(m_messageBoxes.size(), 1U);
    const std::vector<tMessageBox> boxes = std::exchange(m_messageBoxes, {});
    return boxes.empty() ? QString() : boxes.front().text;
}

ModalUser::ModalUser(std::function<void(QWidget& dialog)> user, bool (*passOver)(const QWidget& dialog)) {
    const QPointer<QWidget> outer = QApplication::activeModalWidget();
    QObject::connect(&m_poll, &QTimer::timeout, [this, outer, passOver, user = std::move(user)] {
        const QPointer<QWidget> dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == outer || (passOver && passOver(*dialog))) return;
        m_poll.stop();
        Activate(*dialog);
        m_acted = true;
        user(*dialog);
        if (QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 2000)) return;
        ADD_FAILURE() << "The dialog \"" << dialog->windowTitle().toStdString() << "\" stayed open";
        dialog->hide();
    });
    m_poll.start(1);
}

void Activate(QWidget& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Not qWaitForWindowActive, which counts a tool window and its owner as active together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

void Retype(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void Click(QWidget* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(std::min(button->height(), button->width()) / 2, button->height() / 2));
}

}  // namespace test
