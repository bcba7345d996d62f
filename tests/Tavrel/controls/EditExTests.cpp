#include <Tavrel/controls/EditEx.h>
#include <support/ui/UiTest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>

namespace {

using enum InputMode;

class EditEx : public test::UiTest {
protected:
    EditEx() {
        auto* row = new QHBoxLayout(&m_window);
        row->addWidget(&m_field);
        row->addWidget(&m_other);
        test::Activate(m_window);
        m_field.setFocus();
    }

    // "[" and "]" enclose the selection, "|" is the caret; with neither the caret is at the end.
    void Show(QString text) {
        text.replace(u'|', QStringLiteral("[]"));
        const int start = static_cast<int>(text.indexOf(u'['));
        const int end = static_cast<int>(text.indexOf(u']')) - 1;
        m_field.setText(text.remove(u'[').remove(u']'));
        if (start >= 0) m_field.setCursorPosition(start);
        if (end > start && start >= 0) m_field.setSelection(start, end - start);
    }

    QWidget m_window;
    CEditEx m_field;
    QLineEdit m_other;
};

TEST_F(EditEx, FiltersWhatIsTyped) {
    const struct {
        InputMode mode;
        int max;
        const char* before;
        const char* keys;  // '<' is Backspace and '>' is Delete
        const char* after;
    } cases[] = {
        {SignedInteger, 10000, "12345", "6", "12345"},
        {SignedInteger, 10000, "-1234", "56", "-12345"},
        {SignedInteger, 10000, "1|2", "-a. ", "12"},
        {SignedInteger, 10000, "[-5]", "-", "-"},
        {SignedInteger, 10000, "|-5", "-", "-5"},
        {SignedInteger, 10000, "12[3]45", "99", "12945"},
        {Identifier, 0, "", "a B_7-(", "aB_7"},
        {Text, 0, "", "f(x) = 1<2", "fx = 2"},
        {Number, 100, "", "-0xX12", "0x1"},
        {UnsignedInteger, 100, "", "-x1234", "123"},
        {UnsignedDecimal, 100, "100", ".", "100"},
        {UnsignedDecimal, 100, "1|00", ".", "1.00"},
        {UnsignedDecimal, 100, "99", ".125.", "99.12"},
        {UnsignedDecimal, 100, "", "-.5", "5"},
        {UnsignedDecimal, 100, "12|.5", "34", "123.5"},
        {UnsignedDecimal, 100, "12|.5", ".", "12.5"},
        {UnsignedDecimal, 100, "1[2.]55", "7", "17"},
        {UnsignedDecimal, 100, "12|.55", ">", "12"},
        {UnsignedDecimal, 100, "12.|55", ">", "12.5"},
        {SignedDecimal, 100, "-3.|75", "<", "-3"},
        {SignedDecimal, 100, "-3.7|5", "<", "-3.5"},
        {SignedDecimal, 100, "-12|.5", "34", "-123.5"},
        {InputMode{7}, 100, "1", "2a<", "1"},
    };
    for (const auto& row : cases) {
        m_field.SetNumeric(row.mode, 0, row.max, 0);
        Show(row.before);
        for (const char key : std::string_view(row.keys)) {
            if (key == '<' || key == '>') {
                QTest::keyClick(&m_field, key == '<' ? Qt::Key_Backspace : Qt::Key_Delete);
            } else {
                QTest::keyClick(&m_field, key);
            }
        }
        EXPECT_EQ(m_field.text(), row.after) << row.before << " + " << row.keys;
    }
}

TEST_F(EditEx, IdentifiersAreAsciiHoweverTheyArrive) {
    m_field.m_nMode = Identifier;
    QTest::sendKeyEvent(QTest::Click, &m_field, Qt::Key_Eacute, QStringLiteral("é"), {});
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ça va"));
    QApplication::sendEvent(&m_field, &composed);
    EXPECT_EQ(m_field.text(), "ava");
}

TEST_F(EditEx, CorrectsItsTextWhenLeft) {
    const struct {
        InputMode mode;
        int min;
        const char* before;
        const char* after;
    } cases[] = {
        {UnsignedDecimal, 0, "2.5", "2.50"},  {UnsignedDecimal, 0, "7", "7"}, {UnsignedDecimal, 0, "150", "100"},
        {SignedDecimal, -5, "-7.5", "-5"},    {SignedInteger, -5, "-", "0"},  {SignedInteger, 0, "99999999999", "100"},
        {SignedInteger, 0, "", "10"},         {SignedInteger, 5, "", "5"},    {Number, 1, "0x10", "1"},
        {UnsignedInteger, 0, "250px", "100"}, {Identifier, 5, "", "10"},      {Text, 5, "999", "999"},
    };
    for (const auto& row : cases) {
        m_field.SetNumeric(row.mode, row.min, 100, 10);
        m_field.setText(row.before);
        m_other.setFocus();
        EXPECT_EQ(m_field.text(), row.after) << row.before;
        m_field.setFocus();
    }
}

TEST_F(EditEx, TellsOfCorrectionsAndOfTheFocusButNotOfPopups) {
    m_field.SetNumeric(SignedInteger, 0, 100, 10);
    m_other.setFocus();
    m_field.setText("7");
    m_field.setFocus();
    QTest::keyClicks(&m_field, "77");
    const QSignalSpy edited(&m_field, &CEditEx::textEdited);
    const QSignalSpy lost(&m_field, &CEditEx::FocusLost);

    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&m_field, &popup);
    EXPECT_EQ(m_field.text(), "777");
    m_other.setFocus();
    EXPECT_EQ(m_field.GetTextOnSetFocus(), "7");
    EXPECT_EQ(m_field.GetTextOnKillFocus(), "100");
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(EditEx, PastesOnlyWhereAllowed) {
    QApplication::clipboard()->setText("(a)");
    const auto pasted = [&](InputMode mode, bool allowed, Qt::Key key, Qt::KeyboardModifier modifier) {
        m_field.m_nMode = mode;
        m_field.m_bAllowPaste = allowed;
        m_field.clear();
        QTest::keyClick(&m_field, key, modifier);
        return m_field.text() == "(a)";
    };
    EXPECT_TRUE(pasted(Text, true, Qt::Key_V, Qt::ControlModifier));
    EXPECT_FALSE(pasted(SignedInteger, true, Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(pasted(SignedInteger, true, Qt::Key_Insert, Qt::ShiftModifier));
    EXPECT_FALSE(pasted(Text, false, Qt::Key_V, Qt::ControlModifier));
    EXPECT_FALSE(pasted(Text, false, Qt::Key_Insert, Qt::ShiftModifier));

    QContextMenuEvent menu(QContextMenuEvent::Mouse, {5, 5}, {5, 5});
    QApplication::sendEvent(&m_field, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QMimeData dragged;
    dragged.setText("x");
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(&m_field, &enter);
    EXPECT_FALSE(enter.isAccepted());

    Show("[12]3");
    QTest::keyClick(&m_field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
}

TEST_F(EditEx, ALimitStopsTypingButKeepsAStoredText) {
    LimitText(m_other, 3);
    test::Retype(&m_other, "abcde");
    EXPECT_EQ(m_other.text(), "abc");
    m_other.setText("a long path");
    QTest::keyClick(&m_other, Qt::Key_Backspace);
    EXPECT_EQ(m_other.text(), "a long pat");
}

}  // namespace
