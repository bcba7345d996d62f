#include <Mordane/Exception.h>
#include <Tavrel/dialogs/BugCommentDlg.h>
#include <Tavrel/dialogs/HidableDlg.h>
#include <Tavrel/dialogs/LockDlg.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <helpers/RegistryManager.h>
#include <platform/Module.h>
#include <platform/Window.h>
#include <support/Failures.h>
#include <support/Processes.h>
#include <support/ui/UiTest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <thread>

namespace {

using Dialogs = test::UiTest;

class CFailingDlg : public CDialogEx {
public:
    explicit CFailingDlg(bool endAtOnce = false) : CDialogEx(nullptr), m_endAtOnce(endAtOnce) {
        Connect(AddButton(7, "Fail"), &QPushButton::clicked, [] { WmxThrow(E_ACCESSDENIED); });
    }

    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { WmxThrow(E_UNEXPECTED); }

private:
    void OnInitDialog() override {
        if (m_endAtOnce) EndDialog(42);
    }
    void OnOK() override { WmxThrow(E_NOTIMPL); }

    bool m_endAtOnce;
};

TEST_F(Dialogs, WhatAHandlerThrowsEndsTheDialogAndComesOutOfDoModal) {
    CFailingDlg dialog;
    const auto raised = [&](const std::function<void()>& user) {
        return test::RaisedCode([&] { test::RunModal(dialog, user); });
    };
    EXPECT_EQ(raised([&] { test::Click(dialog.GetDlgItem(7)); }), E_ACCESSDENIED);
    EXPECT_EQ(raised([&] { dialog.accept(); }), E_NOTIMPL);
    EXPECT_EQ(raised([&] { SendToWidget(dialog.GetDlgItem(7), WM_NOTIFY); }), E_UNEXPECTED);

    EXPECT_EQ(test::RunModal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), IDCANCEL);
    EXPECT_EQ(test::RunModal(dialog, [&] { dialog.close(); }), IDCANCEL);
    EXPECT_EQ(CFailingDlg(true).DoModal(), 42);
}

TEST_F(Dialogs, OutsideADialogAFailureIsShown) {
    struct : QWidget, CMessageTarget {
        bool OnCmdMsg(UINT, CCmdUI*) override { throw CWmxException(u"Disk <b>full</b>", E_FAIL); }
    } frame;
    EXPECT_EQ(SendToWidget(&frame, WM_COMMAND, 1), 0);
    WmxMessageHelper(HWND::None, BSTR(u"From a library"), "Caption");
    ASSERT_EQ(m_messageBoxes.size(), 2U);
    EXPECT_EQ(m_messageBoxes[0].text, "Disk <b>full</b>");
    EXPECT_EQ(m_messageBoxes[0].caption, "Corvath - error");
    EXPECT_EQ(m_messageBoxes[1].text, "From a library");

    SetMessageBoxHandler({});
    const test::ModalUser user([](QWidget& shown) {
        auto& box = dynamic_cast<QMessageBox&>(shown);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        test::Screenshot(box, "message-box");
        test::Click(box.button(QMessageBox::No));
    });
    EXPECT_EQ(ShowMessageBox(nullptr, "Save changes to <b>.zeml?", {}, MessageButtons::YesNoCancel, IDI_QUESTION),
              IDNO);
}

// Whether work is saved, dropped or kept hangs on these answers.
TEST_F(Dialogs, AQuestionAnswersItsKeysAndNeverLosesWorkByDefault) {
    const struct {
        MessageButtons buttons;
        Qt::Key key;
        int answer;
    } cases[] = {
        {MessageButtons::YesNoCancel, Qt::Key_Y, IDYES},         {MessageButtons::YesNoCancel, Qt::Key_Return, IDYES},
        {MessageButtons::YesNoCancel, Qt::Key_Escape, IDCANCEL}, {MessageButtons::YesNo, Qt::Key_Y, IDYES},
        {MessageButtons::YesNo, Qt::Key_Return, IDNO},           {MessageButtons::YesNo, Qt::Key_Escape, IDNO},
        {MessageButtons::OkCancel, Qt::Key_Return, IDOK},        {MessageButtons::OkCancel, Qt::Key_Escape, IDCANCEL},
    };
    SetMessageBoxHandler({});
    for (const auto& row : cases) {
        const test::ModalUser user([&](QWidget&) { test::Press(row.key); });
        EXPECT_EQ(ShowMessageBox(nullptr, "Save?", {}, row.buttons, IDI_QUESTION), row.answer)
            << "case " << &row - cases;
    }
}

TEST_F(Dialogs, ABugCommentIsReadBackOnOkOnly) {
    CBugCommentDlg dialog;
    const std::string report = "<BUGREPORT>\r\n\t<BUG code=\"0x80004005\"/>\r\n</BUGREPORT>\n";
    dialog.m_strReport = report;
    const auto fillIn = [&](int button) {
        return test::RunModal(dialog, [&] {
            test::Retype(dialog.GetDlgItem(1000), "Ada");
            test::Retype(dialog.GetDlgItem(1001), "Engines");
            test::Retype(dialog.GetDlgItem(1002), "ada@example.org");
            test::Retype(dialog.GetDlgItem(1031), "I pressed Undo.");
            QTest::keyClick(dialog.GetDlgItem(1031), Qt::Key_Return);
            QTest::keyClicks(dialog.GetDlgItem(1031), "Twice.");
            EXPECT_TRUE(dialog.GetDlgItem<QPlainTextEdit>(1032)->toPlainText().startsWith("<BUGREPORT>\n\t<BUG"));
            test::Screenshot(dialog, "bug-comment");
            test::Click(dialog.GetDlgItem(button));
        });
    };
    EXPECT_EQ(fillIn(IDCANCEL), IDCANCEL);
    EXPECT_EQ(dialog.m_strName + dialog.m_strComment, "");
    EXPECT_EQ(fillIn(IDOK), IDOK);
    EXPECT_EQ(dialog.m_strComment, "I pressed Undo.\r\nTwice.");
    EXPECT_EQ(dialog.m_strName + dialog.m_strCompany + dialog.m_strEmail, "AdaEnginesada@example.org");
    EXPECT_EQ(dialog.m_strReport, report);
}

TEST_F(Dialogs, ABugCommentKeepsLongEntriesWhole) {
    CBugCommentDlg dialog;
    const std::string name(40'000, 'n');
    const std::string company = std::string(32'767, 'c') + "Ltd";
    const std::string email = std::string(50'000, 'e') + "@example.org";
    dialog.m_strName = name;
    dialog.m_strCompany = company;
    dialog.m_strEmail = email;
    EXPECT_EQ(test::RunModal(dialog,
                             [&] {
                                 QTest::keyClick(dialog.GetDlgItem(1000), Qt::Key_End);
                                 QTest::keyClicks(dialog.GetDlgItem(1000), "s");
                                 test::Click(dialog.GetDlgItem(IDOK));
                             }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, name + "s");
    EXPECT_EQ(dialog.m_strCompany, company);
    EXPECT_EQ(dialog.m_strEmail, email);
}

class HidableDlg : public test::UiTest {
protected:
    ~HidableDlg() override { CHidableDlg::SetShiftProbe(m_realProbe); }

    // Answers the quit confirmation, and says how its box was found; nothing when it did not come up.
    std::optional<bool> Answer(bool tick, int button) {
        CReallyQuitDlg dialog;
        std::optional<bool> found;
        const int result = test::RunModal(dialog, [&] {
            auto* box = dialog.GetDlgItem<QCheckBox>(1000);
            found = box->isChecked();
            if (found != tick) test::Click(box);
            test::Click(dialog.GetDlgItem(button));
        });
        EXPECT_EQ(result, found ? button : IDOK);
        return found;
    }

    // Shuts the components down, as the end of the program does, and reads what the next start will find.
    static std::optional<DWORD> Restart() {
        platform::DetachModules();
        return (platform::RegistryKey(HKEY_CURRENT_USER, kApplicationKey) / "dlg").Dword("DlgCloseApp");
    }

    bool m_shift = false;
    CHidableDlg::ShiftProbe m_realProbe = CHidableDlg::SetShiftProbe([this] { return m_shift; });
};

TEST_F(HidableDlg, OnlyAConfirmedTickHidesItAndShiftBringsItBack) {
    EXPECT_EQ(Answer(true, IDCANCEL), false);
    EXPECT_EQ(Restart(), std::nullopt);
    EXPECT_EQ(test::RunProcess({ASK_TO_QUIT}).exitCode, IDCANCEL);
    EXPECT_EQ(Answer(true, IDOK), false);
    EXPECT_EQ(Restart(), 1U);
    EXPECT_EQ(test::RunProcess({ASK_TO_QUIT}).exitCode, IDOK);
    EXPECT_EQ(Answer(true, IDCANCEL), std::nullopt);

    m_shift = true;
    EXPECT_EQ(Answer(false, IDOK), true);
    m_shift = false;
    EXPECT_EQ(Answer(false, IDOK), false);
    EXPECT_EQ(Restart(), 0U);
}

TEST_F(HidableDlg, WithoutTheManagerItIsAlwaysShown) {
    ASSERT_EQ(platform::RegistryKey(HKEY_CLASSES_ROOT, "CLSID\\{14789EEC-1906-4B39-B296-AE1E704EED2D}").Delete(), S_OK);
    EXPECT_EQ(Answer(true, IDOK), false);
    EXPECT_EQ(Answer(true, IDOK), false);
}

TEST_F(HidableDlg, EachConfirmationHasItsOwnChoice) {
    for (const UINT id : {130, 1000, 348, 355}) {
        CHidableDlg dialog(id, nullptr);
        EXPECT_EQ(dialog.GetDlgItem(IDCANCEL) == nullptr, id == 355);
        const auto confirm = [&] {
            test::Click(dialog.GetDlgItem(1000));
            test::Screenshot(dialog, QStringLiteral("confirm-%1").arg(id));
            EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
            EXPECT_FALSE(dialog.windowFlags().testAnyFlags(Qt::WindowMinMaxButtonsHint));
            QTest::keyClick(&dialog, Qt::Key_Return);
        };
        EXPECT_EQ(test::RunModal(dialog, confirm), IDOK);
    }
    Restart();
    EXPECT_THAT((platform::RegistryKey(HKEY_CURRENT_USER, kApplicationKey) / "dlg").ValueNames(),
                testing::UnorderedElementsAre("DlgCloseApp", "DlgDeleteMRU", "DlgSaveBeforeExEdit",
                                              "DlgWarnUpdateZEMLVersion"));
}

// Some window managers minimise any dialog, and its owner with it, and offer nothing to bring them back: both come
// back.
TEST_F(Dialogs, AMinimisedModalDialogComesBackWithItsOwner) {
    QWidget owner;
    test::Activate(owner);
    const auto minimise = [&](QWidget& dialog, bool ownerFirst) {
        for (QWidget* window : ownerFirst ? std::array{&owner, &dialog} : std::array{&dialog, &owner}) {
            window->setWindowState(window->windowState() | Qt::WindowMinimized);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isMinimized() && !owner.isMinimized(); }));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    };
    for (const bool ownerFirst : {false, true}) {
        CReallyQuitDlg confirmation(&owner);
        EXPECT_EQ(test::RunModal(confirmation,
                                 [&] {
                                     minimise(confirmation, ownerFirst);
                                     QTest::keyClick(&confirmation, Qt::Key_Escape);
                                 }),
                  IDCANCEL);

        // A message box is no dialog of ours.
        const MessageBoxHandler recorder = SetMessageBoxHandler({});
        const test::ModalUser user([&](QWidget& box) {
            minimise(box, ownerFirst);
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        ShowMessageBox(&owner, "Save the changes?", "Unsaved changes", MessageButtons::YesNoCancel);
        SetMessageBoxHandler(recorder);
    }
}

// A question asked from a dialog brings back every window that it stands in front of. With no question asked, a
// window that the user minimises stays so.
TEST_F(Dialogs, NestedModalDialogsComeBackTogetherAndNoneOtherwise) {
    QWidget owner;
    test::Activate(owner);
    CReallyQuitDlg confirmation(&owner);
    const MessageBoxHandler recorder = SetMessageBoxHandler({});
    const auto answerMinimised = [&](QWidget& box) {
        for (QWidget* window : std::array<QWidget*, 3>{&box, &confirmation, &owner}) {
            window->setWindowState(window->windowState() | Qt::WindowMinimized);
        }
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !box.isMinimized() && !confirmation.isMinimized() && !owner.isMinimized(); }));
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        QTest::keyClick(&box, Qt::Key_Escape);
    };
    EXPECT_EQ(test::RunModal(confirmation,
                             [&] {
                                 {
                                     const test::ModalUser user(answerMinimised);
                                     ShowMessageBox(&confirmation, "Really?", {}, MessageButtons::YesNo);
                                 }
                                 QTest::keyClick(&confirmation, Qt::Key_Escape);
                             }),
              IDCANCEL);
    SetMessageBoxHandler(recorder);

    owner.setWindowState(owner.windowState() | Qt::WindowMinimized);
    QTest::qWait(100);
    EXPECT_TRUE(owner.isMinimized());
}

TEST_F(Dialogs, TheLockReturnsWhatAWorkerPostsAtOnce) {
    CLockDlg dialog(nullptr, "Validation", "Please wait\nValidation in progress", false, -1);
    HWND window = HWND::None;
    const auto work = [&] { std::jthread([&] { platform::PostMessage(window, 0x7400, 0x80004005); }); };
    EXPECT_EQ(dialog.DoModalEx(&window, work), E_FAIL);
    EXPECT_FALSE(platform::PostMessage(window, 0x7400, 0));
}

TEST_F(Dialogs, NoKeyAndNoCloseBoxEndsTheLock) {
    for (const bool allowHide : {false, true}) {
        CLockDlg dialog(nullptr, "Validation", "Please wait\nValidation in progress", allowHide, -1);
        HWND window = HWND::None;
        const test::ModalUser user([&](QWidget&) {
            QTest::qWait(100);
            test::Screenshot(dialog, allowHide ? "lock-hide" : "lock");
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
                QTest::keyClick(dialog.windowHandle(), key);
            }
            QTest::keyClick(dialog.windowHandle(), Qt::Key_H, Qt::AltModifier);
            dialog.close();
            QTest::qWait(200);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.GetDlgItem(1068)->isVisible(), allowHide);
            if (allowHide) {
                test::Click(dialog.GetDlgItem(1068));
            } else {
                platform::PostMessage(window, 0x7400, 0);
            }
        });
        EXPECT_EQ(dialog.DoModalEx(&window), allowHide ? IDCANCEL : 0);
    }
}

TEST_F(Dialogs, TheLockTimesOut) {
    HWND window = HWND::None;
    EXPECT_EQ(CLockDlg(nullptr, "Preview", "Wait", false, 0).DoModalEx(&window), IDCANCEL);
}

TEST(ClockHands, TheShortHandMovesAnHourForEachTurn) {
    tClockHands hands;
    hands.Tick();
    EXPECT_EQ(hands.LongEnd(), QPoint(121, 96));
    EXPECT_EQ(hands.ShortEnd(), QPoint(113, 107));
    for (int tick = 2; tick <= 72; ++tick) hands.Tick();
    EXPECT_EQ(hands.longAngle, 330);
    EXPECT_EQ(hands.shortAngle, 30);
}

}  // namespace
