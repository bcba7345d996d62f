// What a new user does, from the empty frame to the exported stream.

#include <Tavrel/dialogs/EventsDlg.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <Tavrel/dialogs/attributes/TimerAttributeDlg.h>
#include <support/Processes.h>

#include <QTreeWidget>
#include <QWindow>

#include "EditorFixture.h"

namespace test {
namespace {

using testing::HasSubstr;
using FirstScene = EditorFixture;

void AddEvent(QWidget& dialog, const QStringList& path) {
    Click(FindControl(dialog, CEventsDlg::IDC_CHOOSE_EVENT));
    auto* choices = static_cast<QTreeWidget*>(FindControl(dialog, CEventsDlg::IDC_CHOICE_TREE));
    QTreeWidgetItem* row = choices->invisibleRootItem();
    for (const QString& text : path) {
        int child = 0;
        while (child < row->childCount() && row->child(child)->text(0) != text) ++child;
        ASSERT_NE(row = row->child(child), nullptr) << text.toStdString();
    }
    choices->setCurrentItem(row);
    QWidget* add = FindControl(dialog, CEventsDlg::IDC_ADD_EVENT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return add->isVisible() && add->isEnabled(); }));
    Click(add);
    Click(FindControl(dialog, IDOK));
}

TEST_F(FirstScene, IsBuiltSavedReopenedAndExported) {
    Use(m_editor->NewScene());
    Press("Ctrl+I", [](QWidget& dialog) {
        {
            const ModalUser browsing(ChooseFile(ScratchPath("red.png")));
            Click(FindControl(dialog, CImageAttributeDlg::IDC_FIND_SOURCE));
        }
        Click(FindControl(dialog, IDOK));
    });
    EXPECT_EQ(Listed(), "red*");
    EXPECT_EQ(Shown("red"), QRect(0, 0, 40, 30));

    Drag({20, 15}, {120, 65});
    Press("Ctrl+2");
    Drag({140, 80}, {180, 110});
    EXPECT_EQ(Shown("red"), QRect(100, 50, 80, 60));

    Press("Ctrl+T", [](QWidget& dialog) {
        Retype(FindControl(dialog, CTimerAttributeDlg::IDC_PERIOD), "250");
        Click(FindControl(dialog, IDOK));
    });
    EXPECT_EQ(Listed(), "red Timer1*");
    ClickStage({130, 70});
    Press("Ctrl+Return", [](QWidget& dialog) { AddEvent(dialog, {"OnClick", "Timer1", "Start"}); });
    const std::string finished = Text();
    for (const char* piece : {R"(x = "100")", R"(y = "50")", R"(zindex = "1")", R"(width = "200.00%")",
                              R"(period = "250")", "Timer1.Start();"}) {
        EXPECT_THAT(finished, HasSubstr(piece));
    }

    constexpr int kSteps = 5;
    for (int step = 0; step < kSteps; ++step) Press("Ctrl+Z");
    EXPECT_EQ(Listed(), "");
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(m_frame->isWindowModified());
    for (int step = 0; step < kSteps; ++step) Press("Ctrl+Y");
    EXPECT_EQ(Text(), finished);

    Press("Ctrl+S", ChooseFile(ScratchPath("First")));
    const std::string file = ScratchPath("First.zeml");
    EXPECT_EQ(ReadFile(file), finished);
    EXPECT_EQ(m_frame->windowHandle()->title(), "First - Corvath");

    Press("Ctrl+N");
    CSceneFrameWnd& blank = *m_editor->GetFrames().front();
    Press("Ctrl+W");
    Use(blank);
    Press("Ctrl+O", ChooseFile(file));
    EXPECT_THAT(m_editor->GetFrames(), testing::ElementsAre(&blank));
    EXPECT_EQ(Listed(), "red Timer1");
    EXPECT_EQ(PixelAt({175, 105}), qRgb(255, 0, 0));

    Press("F7");
    EXPECT_EQ(m_frame->GetDiagnostics().topLevelItem(0)->text(0), "The scene is valid: 0 errors, 0 warnings");
    Press("Ctrl+E", ChooseFile(ScratchPath("First")));
    ASSERT_EQ(RunProcess({ProgramPath("zemlc"), file, "-o", ScratchPath("shell.zrf")}).exitCode, 0);
    EXPECT_EQ(ReadFile(ScratchPath("First.zrf")), ReadFile(ScratchPath("shell.zrf")));
    EXPECT_FALSE(m_frame->isWindowModified());
}

}  // namespace
}  // namespace test
