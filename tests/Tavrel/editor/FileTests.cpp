// No work is lost: opening, saving, closing and exporting, and how each fails.

#include <platform/Text.h>
#include <support/media/Media.h>

#include <filesystem>

#include "EditorFixture.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf, testing::ElementsAre, testing::HasSubstr;

class EditorFiles : public EditorFixture {
protected:
    void OpenAndChange(std::string_view name = "Scene.zeml") {
        Use(m_editor->OpenScene(WriteScene(name, Image("A", 10, 20))));
        Drag({20, 30}, {120, 30});
        ASSERT_TRUE(m_frame->isWindowModified());
    }

    // Goes to another window and comes back.
    void LookAway() {
        QWidget other;
        Activate(other);
        Use(*m_frame);
    }

    static User Answer(int button) {
        return [button](QWidget& dialog) { Click(FindControl(dialog, button)); };
    }
};

TEST_F(EditorFiles, ClosingAModifiedSceneAsksFirst) {
    const std::string file = ScratchPath("Scene.zeml");
    for (const int answer : {IDNO, IDYES}) {
        OpenAndChange();
        const std::string expected = answer == IDYES ? Text() : ReadFile(file);
        m_answers = {IDCANCEL};
        EXPECT_FALSE(m_frame->close());
        EXPECT_EQ(TakeMessage(), "Save the changes to \"Scene\"?");
        EXPECT_TRUE(m_frame->isVisible());

        m_answers = {answer};
        Press("Ctrl+W");
        TakeMessage();
        EXPECT_TRUE(std::exchange(m_lastFrameClosed, false));
        EXPECT_EQ(ReadFile(file), expected);
    }
}

TEST_F(EditorFiles, ASaveThatFailsOrIsCancelledKeepsTheSceneOpen) {
    OpenAndChange("gone/Scene.zeml");
    fs::remove_all(ScratchPath("gone"));
    m_answers = {IDYES};
    Press("Ctrl+W");
    ASSERT_EQ(m_messageBoxes.size(), 2U);
    m_messageBoxes.erase(m_messageBoxes.begin());
    EXPECT_THAT(TakeMessage(), HasSubstr("Could not save \"" + ScratchPath("gone/Scene.zeml")));
    EXPECT_TRUE(m_frame->isWindowModified());

    Use(m_editor->NewScene());
    Press("Ctrl+T", Answer(IDOK));
    m_answers = {IDYES};
    Press("Ctrl+W", [](QWidget& chooser) { chooser.close(); });
    TakeMessage();
    EXPECT_EQ(m_editor->GetFrames().size(), 2U);
}

TEST_F(EditorFiles, ASceneSavedIntoAnotherFolderKeepsItsPictures) {
    WritePicture(ScratchPath("both.png"), 1, 1, {0});
    WriteFile(ScratchPath("elsewhere/both.png"), ReadFile(ScratchPath("both.png")));
    Open(Image("A", 10, 20, R"(rollover_src="both.png"/><IMG name="B" src="missing.png"/>)"));
    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("elsewhere/Copy.zeml")));
    EXPECT_THAT(ReadFile(ScratchPath("elsewhere/Copy.zeml")),
                AllOf(HasSubstr(R"("..\red.png")"), HasSubstr(R"("both.png")"), HasSubstr(R"("missing.png")")));
    EXPECT_EQ(PixelAt({40, 40}), qRgb(255, 0, 0));
    EXPECT_FALSE(m_frame->isWindowModified());
}

TEST_F(EditorFiles, ASceneSavedIntoAnotherFolderKeepsItsBackground) {
    Open(R"(<BACKGROUND name="Sky" src="red.png"/>)" + Image("A", 10, 20));
    const std::string before = Text();
    fs::create_directory(ScratchPath("elsewhere"));
    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("elsewhere/Copy.zeml")));
    EXPECT_EQ(ReadFile(ScratchPath("elsewhere/Copy.zeml")), platform::ReplaceAll(before, "red.png", "..\\red.png"));
    EXPECT_EQ(ReadFile(ScratchPath("Scene.zeml")), before);
}

TEST_F(EditorFiles, QuittingStopsAtTheFirstFrameThatRefuses) {
    OpenAndChange();
    CSceneFrameWnd* changed = m_frame;
    Use(m_editor->NewScene());
    Press("Ctrl+Q", Answer(IDCANCEL));
    EXPECT_EQ(m_editor->GetFrames().size(), 2U);

    m_answers = {IDCANCEL};
    Press("Ctrl+Q", Answer(IDOK));
    TakeMessage();
    EXPECT_THAT(m_editor->GetFrames(), ElementsAre(changed));
    EXPECT_FALSE(m_lastFrameClosed);
}

TEST_F(EditorFiles, ABrokenFileGivesItsMessageAndChangesNothing) {
    const std::string broken = WriteScene("Broken.zeml", "<IMG");
    Use(m_editor->NewScene());
    for (const char* listed : {"Timer1*", "Timer1 Timer2*"}) {
        Press("Ctrl+O", ChooseFile(broken));
        EXPECT_EQ(m_messageBoxes.at(0).caption, "Corvath - error");
        EXPECT_THAT(TakeMessage(), AllOf(HasSubstr(broken), HasSubstr("Invalid Vellastrom XML syntax")));
        EXPECT_THAT(m_editor->GetFrames(), ElementsAre(m_frame));
        Press("Ctrl+T", Answer(IDOK));
        EXPECT_EQ(Listed(), listed);
    }
}

TEST_F(EditorFiles, AFileHasOneFrameAndIsNotOverwrittenFromAnother) {
    OpenAndChange();
    const std::string file = ScratchPath("Scene.zeml");
    const std::string saved = ReadFile(file);
    fs::create_symlink(file, ScratchPath("Link.zeml"));
    EXPECT_EQ(&m_editor->OpenScene(ScratchPath("Link.zeml")), m_frame);
    EXPECT_EQ(&m_editor->OpenScene(ScratchPath("scene.ZEML")), m_frame);

    Use(m_editor->NewScene());
    for (const char* keys : {"Ctrl+S", "Ctrl+E"}) {
        Press(keys, [&](QWidget& chooser) {
            const ModalUser replacing([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier); });
            ChooseFile(file)(chooser);
        });
        EXPECT_THAT(TakeMessage(), HasSubstr("is open in the editor"));
    }
    EXPECT_EQ(ReadFile(file), saved);
}

TEST_F(EditorFiles, ChangesByOtherProgramsAreSeenOnComingBack) {
    OpenAndChange();
    ClickStage({300, 300});
    auto change = [&, age = std::chrono::hours()]() mutable {
        fs::last_write_time(WriteScene("Scene.zeml", Image("B", 0, 0)), fs::file_time_type::clock::now() + ++age);
    };
    WritePicture(ScratchPath("red.png"), 80, 80, {0xFF00FF00});
    change();
    m_answers = {IDNO};
    LookAway();
    EXPECT_THAT(TakeMessage(), HasSubstr("lose the changes"));
    EXPECT_EQ(PixelAt({180, 90}), qRgb(0, 255, 0));
    LookAway();
    EXPECT_EQ(Listed(), "A");

    change();
    m_answers = {IDYES};
    LookAway();
    TakeMessage();
    EXPECT_EQ(Listed(), "B");
    EXPECT_NE(PixelAt({180, 90}), qRgb(0, 255, 0));
    EXPECT_FALSE(m_frame->isWindowModified());
}

TEST_F(EditorFiles, SavingAsksBeforeItReplacesWhatAnotherProgramWrote) {
    OpenAndChange();
    const std::string file = WriteScene("Scene.zeml", Image("Theirs", 0, 0));
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1));
    m_answers = {IDYES, IDNO};
    EXPECT_FALSE(m_frame->close());
    ASSERT_EQ(m_messageBoxes.size(), 2U);
    m_messageBoxes.erase(m_messageBoxes.begin());
    EXPECT_THAT(TakeMessage(), HasSubstr("Replace it"));
    EXPECT_THAT(ReadFile(file), HasSubstr("Theirs"));
}

TEST_F(EditorFiles, AnOlderSceneIsOfferedTheUpgrade) {
    for (const bool accepted : {false, true}) {
        const ModalUser user([&](QWidget& dialog) { accepted ? Answer(IDOK)(dialog) : void(dialog.close()); });
        Use(m_editor->OpenScene(WriteScene(accepted ? "Yes.zeml" : "No.zeml", "", "1.1")));
        EXPECT_TRUE(user.HasActed());
        EXPECT_THAT(Text(), HasSubstr(accepted ? "\"1.2\"" : "\"1.1\""));
        EXPECT_EQ(m_frame->isWindowModified(), accepted);
    }
}

TEST_F(EditorFiles, AScriptErrorIsListedAtItsLineAndNothingIsExported) {
    Open(Image("A", 0, 0, ">\n<SCRIPT event=\"OnClick\">\nA.x = 1;\nA.y = Nowhere;\n</SCRIPT></IMG>\n") +
         R"(<BACKGROUND_EVENT name="E"><SCRIPT event="OnFrame" at="12">Nobody.Start();</SCRIPT></BACKGROUND_EVENT>)");
    Press("Ctrl+E");
    EXPECT_THAT(TakeMessage(), HasSubstr("was not exported"));
    Press("F7");

    CValidationView& list = m_frame->GetDiagnostics();
    std::vector<std::string> rows;
    for (int index = 0; index < list.topLevelItemCount(); ++index) {
        QStringList cells;
        for (int column = 0; column < list.columnCount(); ++column) cells << list.topLevelItem(index)->text(column);
        rows.push_back(cells.join(u'|').toStdString());
    }
    EXPECT_THAT(rows, ElementsAre("Unknown symbol 'Nowhere'.|A.OnClick|7|A003",
                                  "Unknown symbol 'Nobody'.|E.OnFrame at 12|9|A003",
                                  "The scene is not valid: 2 errors, 0 warnings|||"));

    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Tabs().GetActiveTab(), CSceneFrameWnd::MarkupTab);
    const QImage page = platform::GrabWindow(MarkupWindow());
    const QRgb selected = qRgb(0, 128, 0);
    int top = 0;
    while (top < page.height() && page.pixel(3, top) != selected) ++top;
    int bottom = page.height();
    while (bottom > top && page.pixel(3, bottom - 1) != selected) --bottom;
    EXPECT_EQ(top, 6 * (bottom - top)) << "six lines lie above the selected one";
}

// Holds up the compile at its first error, as a large scene or a slow download would.
class SlowView final : public CView {
public:
    explicit SlowView(CSceneFrameWnd& frame) : CView(frame.GetDocument(), frame) {}

    // The newest view hears first, so it is the next hint that has to wait.
    void Update(Hint hint, const void* data) override {
        if (hint != Hint::CompileProgress) return;
        if (m_sawError) released.wait(false);
        m_sawError |= HintRecord<tHintCompileProgress>(data).kind == CompileProgress::Error;
    }

    std::atomic<bool> released = false;

private:
    bool m_sawError = false;
};

TEST_F(EditorFiles, DiagnosticsAreListedWhileTheUserWaitsAndNameAnImageWithoutAPicture) {
    Open(Image("A", 0, 0) + R"(<IMG name="Empty" src=""/>)");
    const CValidationView& list = m_frame->GetDiagnostics();
    SlowView slow(*m_frame);
    const ModalUser waiting([&](QWidget&) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.topLevelItemCount() == 2; }, 30'000));
        slow.released = true;
        slow.released.notify_all();
    });
    Press("F7");
    EXPECT_TRUE(waiting.HasActed());
    EXPECT_THAT(list.topLevelItem(0)->text(0).toStdString(), HasSubstr("Empty has no picture"));
    EXPECT_THAT(list.topLevelItem(1)->text(0).toStdString(), HasSubstr("Failed to retrieve file"));
}

}  // namespace
}  // namespace test
