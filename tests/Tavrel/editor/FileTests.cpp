// No work is lost: opening, saving, closing and exporting, and how each fails.

#include <Tavrel/GlobalSettings.h>
#include <helpers/RegistryManager.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Text.h>
#include <support/Desktop.h>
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

    // Each row with its cells joined by '|'.
    std::vector<std::string> Diagnostics() const {
        const CValidationView& list = m_frame->GetDiagnostics();
        std::vector<std::string> rows;
        for (int index = 0; index < list.topLevelItemCount(); ++index) {
            QStringList cells;
            for (int column = 0; column < list.columnCount(); ++column) cells << list.topLevelItem(index)->text(column);
            rows.push_back(cells.join(u'|').toStdString());
        }
        return rows;
    }
};

constexpr std::string_view kStaleNote = "These results are from before the last change. Validate again with F7.|||";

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

    EXPECT_THAT(Diagnostics(), ElementsAre("Unknown symbol 'Nowhere'.|A.OnClick|7|A003",
                                           "Unknown symbol 'Nobody'.|E.OnFrame at 12|9|A003",
                                           "The scene is not valid: 2 errors, 0 warnings|||"));

    CValidationView& list = m_frame->GetDiagnostics();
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

// A line break that a reference stands for moves no line, in a SCRIPT, a CODE or a CDATA section; an event defined
// twice stands at its second SCRIPT.
TEST_F(EditorFiles, DiagnosticsAreListedAtTheLinesOfTheFile) {
    Use(m_editor->OpenScene(
        WriteFile(ScratchPath("Entities.zeml"),
                  "<?xml version=\"1.0\"?>\n"
                  "<!DOCTYPE ZEML PUBLIC \"+//Vellastrom//Vellastrom Stream Markup Language//US\" \"zeml.dtd\" [\n"
                  "<!ENTITY two \"A.x = 1;&#10;A.y = 2;\">\n"
                  "]>\n"
                  "<ZEML><BEGIN_STREAM version=\"1.2\"/>\n" +
                      Image("A", 0, 0, "><SCRIPT event=\"OnClick\">A.x = 1;&#10;A.y = Nowhere;\n") +
                      "&two;A.x = Nobody;</SCRIPT></IMG>\n"
                      "<TIMER name=\"T\" period=\"5\"><SCRIPT event=\"OnTime\">&#13;&#10;A.x = Noone;</SCRIPT>\n"
                      "  <SCRIPT event=\"OnTime\">long x = 1;</SCRIPT></TIMER>\n"
                      "<CLASS_DECLARE name=\"K\"><MESSAGE name=\"Ping\"><CODE>long k = 0;&#10;k = Nil;<![CDATA[\n"
                      "k = Nought;]]>&#13;&#10;<![CDATA[k = Nobody;]]></CODE></MESSAGE></CLASS_DECLARE>\n"
                      "<END_STREAM/></ZEML>")));
    Press("F7");
    EXPECT_THAT(
        Diagnostics(),
        ElementsAre("ontime : event already defined in T||9|901C", "Unknown symbol 'Nowhere'.|A.OnClick|6|A003",
                    "Unknown symbol 'Nobody'.|A.OnClick|7|A003", "Unknown symbol 'Nil'.|K.Ping|10|A003",
                    "Unknown symbol 'Nought'.|K.Ping|11|A003", "Unknown symbol 'Nobody'.|K.Ping|11|A003",
                    "Unknown symbol 'Noone'.|T.OnTime|8|A003", "The scene is not valid: 7 errors, 0 warnings|||"));
}

TEST_F(EditorFiles, DiagnosticsSayWhenTheSceneHasChangedSince) {
    Open(Image("A", 0, 0, "><SCRIPT event=\"OnClick\">A.y = Nowhere;</SCRIPT></IMG>"));
    Press("F7");
    ASSERT_THAT(Diagnostics(), ElementsAre(HasSubstr("Nowhere"), HasSubstr("not valid")));
    ClickObject(0);
    Run(ID_EDIT_DELETE);
    EXPECT_THAT(Diagnostics(), ElementsAre(kStaleNote, HasSubstr("Nowhere"), HasSubstr("not valid")));
    Press("F7");
    const char* const valid = "The scene is valid: 0 errors, 0 warnings|||";
    EXPECT_THAT(Diagnostics(), ElementsAre(valid));
    Run(ID_EDIT_UNDO);
    EXPECT_THAT(Diagnostics(), ElementsAre(kStaleNote, valid));
    Run(ID_EDIT_REDO);
    EXPECT_THAT(Diagnostics(), ElementsAre(kStaleNote, valid)) << "said once";
}

// The markup tab is read-only: a script error is mended in another editor, here one that the user has named.
TEST_F(EditorFiles, AScriptErrorIsMendedOutsideAndReloaded) {
    Open(Image("A", 0, 0, ">\n<SCRIPT event=\"OnClick\">\nA.y = Nowhere;\n</SCRIPT></IMG>\n"));
    const std::string file = m_frame->GetDocument().Document().GetPath();
    Press("F7");
    ASSERT_THAT(Diagnostics().front(), HasSubstr("Nowhere"));

    // Until the user names an editor, the desktop's for plain text is asked for; this one has none.
    {
        const PrivateDesktop desktop;
        desktop.WriteApplications("vi.desktop", "[Desktop Entry]\nExec=vi %F\nTerminal=true\n");
        desktop.WriteUserList("[Default Applications]\ntext/plain=vi.desktop\n");
        Press("Ctrl+M", [](QWidget& confirmation) {
            EXPECT_EQ(confirmation.windowTitle(), "corvath");
            Click(FindControl(confirmation, 1000));
            Click(FindControl(confirmation, IDOK));
        });
    }
    EXPECT_THAT(TakeMessage(),
                AllOf(HasSubstr("There is no application for plain text on this desktop"),
                      HasSubstr("ExternalEditor, under Settings\\General"), HasSubstr(platform::UserRegistryFile())));

    const std::string editor =
        WriteFile(ScratchPath("stand-in editor"), "#!/bin/sh\n[ $# = 1 ] && sed -i 's/= Nowhere;/= 1;/' \"$1\"\n");
    fs::permissions(editor, fs::perms::owner_all);
    ASSERT_EQ(platform::RegistryKey(HKEY_CURRENT_USER, kApplicationKey)
                  .
                  operator/("Settings\\General")
                  .Set("ExternalEditor", editor),
              S_OK);
    g_GlobalSettings->Load();
    Drag({20, 15}, {120, 15});
    Press("Ctrl+M");  // the confirmation was hidden, and the change is saved without asking
    EXPECT_THAT(ReadFile(file), HasSubstr("\"100\""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(file).find("Nowhere") == std::string::npos; }, 30'000));

    m_answers = {IDYES};
    LookAway();
    EXPECT_THAT(TakeMessage(), HasSubstr("has been changed by another program.\nReload it?"));
    Press("F7");
    EXPECT_THAT(Diagnostics(), ElementsAre("The scene is valid: 0 errors, 0 warnings|||"));
}

// A scene is XML, which a desktop may give to a browser: it goes to the application for plain text, as one argument.
TEST_F(EditorFiles, UntilAnEditorIsNamedTheDesktopsForPlainTextEditsTheScene) {
    Open(Image("A", 0, 0));
    const std::string file = m_frame->GetDocument().Document().GetPath();
    const std::string record = ScratchPath("arguments");
    const std::string standIn = WriteFile(ScratchPath("stand-in"),
                                          "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.new\"\n"
                                          "mv \"$0.new\" \"" +
                                              record + "\"\n");
    fs::permissions(standIn, fs::perms::owner_all);
    const PrivateDesktop desktop;
    desktop.WriteApplications("edit.desktop", "[Desktop Entry]\nExec=" + standIn + " --flag %f\n");
    desktop.WriteApplications("xml.desktop", "[Desktop Entry]\nExec=" + standIn + " --xml %f\n");
    desktop.WriteUserList(
        "[Default Applications]\ntext/plain=missing.desktop;edit.desktop\napplication/xml=xml.desktop\n");
    g_GlobalSettings->ExternalEditor = CGlobalSettings::kShippedEditor;
    const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
    Run(ID_EDIT_EXTERNAL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record); }, 30'000));
    EXPECT_EQ(ReadFile(record), "--flag\n" + file + "\n");
}

TEST_F(EditorFiles, AnEditorThatCannotStartIsNamed) {
    Open(Image("A", 0, 0));
    g_GlobalSettings->ExternalEditor = ScratchPath("no such editor");
    const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
    Run(ID_EDIT_EXTERNAL);
    EXPECT_THAT(TakeMessage(), AllOf(HasSubstr("\"" + ScratchPath("no such editor") + "\" could not be started"),
                                     HasSubstr("not found")));
}

TEST_F(EditorFiles, SettingsThatCannotBeSavedAtTheEndAreShown) {
    fs::remove_all(platform::UserConfigFolder());
    WriteFile(platform::UserConfigFolder(), "not a folder");
    m_editor.reset();
    EXPECT_THAT(TakeMessage(), AllOf(HasSubstr("The settings could not be saved in \"" + platform::UserRegistryFile()),
                                     HasSubstr("registry.json\".\r\n\r\nThe path was not found.")));
}

// A back-slash in a name that the user gives is a character of the name.
TEST_F(EditorFiles, ASceneWhoseNameHasABackSlashFindsItsPicturesAndSaves) {
    Open(Image("A", 10, 20));
    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("a\\b.zeml")));
    EXPECT_THAT(ReadFile(ScratchPath("a\\b.zeml")), HasSubstr(R"(src="red.png")"));
    Use(m_editor->OpenScene(ScratchPath("a\\b.zeml")));
    EXPECT_EQ(PixelAt({20, 30}), qRgb(255, 0, 0));
    Drag({20, 30}, {120, 30});
    Press("Ctrl+S");
    EXPECT_THAT(ReadFile(ScratchPath("a\\b.zeml")), HasSubstr(R"("110")"));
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
