// No work is lost: opening, saving, closing and exporting, and how each fails.

#include <Lunnet/IHidableDlgManager.h>
#include <Mordane/Components.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/dialogs/EventsDlg.h>
#include <Tavrel/dialogs/attributes/BackgroundDlg.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <Tavrel/dialogs/attributes/TimerAttributeDlg.h>
#include <helpers/RegistryManager.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>
#include <support/Desktop.h>
#include <support/OtherPrograms.h>
#include <support/media/Media.h>

#include <filesystem>
#include <map>

#include "EditorFixture.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf, testing::ElementsAre, testing::HasSubstr;

constexpr std::string_view kReplaceQuestion =
    "has been changed by another program.\nReplace it, and lose those changes?";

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

    // Another program writes the scene, later than anything before.
    static void ChangeOutside(std::string_view name, std::string_view elements) {
        static auto age = std::chrono::hours();
        fs::last_write_time(WriteScene(name, elements), fs::file_time_type::clock::now() + ++age);
    }

    // A stand-in for an editor, which writes its arguments into `record`, one a line, and ends.
    static std::string RecordingEditor(const std::string& record) {
        const std::string path =
            WriteFile(ScratchPath("stand-in editor"),
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.new\"\nmv \"$0.new\" \"" + record + "\"\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // Runs Ctrl+M, confirming the save before it, and gives the arguments that a stand-in editor recorded.
    std::string ArgumentsOfExternalEdit(const std::string& record) {
        const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
        Run(ID_EDIT_EXTERNAL);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(record); }, 30'000)) << "the editor was not started";
        return fs::exists(record) ? ReadFile(record) : std::string();
    }

    // Another program changes the file of a modified scene: going back to the frame offers to reload it, and a save
    // asks before it replaces it. Both are refused, and the other program's text stays.
    void RefuseChangeOutside(const std::string& file, void (*change)(const std::string& path)) {
        change(file);
        const std::string theirs = ReadFile(file);
        m_answers = {IDNO};
        LookAway();
        EXPECT_THAT(TakeMessage(), HasSubstr("Reload it, and lose the changes made here?"));
        m_answers = {IDNO};
        Press("Ctrl+S");
        EXPECT_THAT(TakeMessage(), HasSubstr(kReplaceQuestion));
        EXPECT_EQ(ReadFile(file), theirs);
    }

    // The texts of all message boxes since the last call.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const tMessageBox& box : std::exchange(m_messageBoxes, {})) texts.push_back(box.text.toStdString());
        return texts;
    }

    // Through the file dialog, which asks before it replaces a file that is there.
    void SaveAs(const std::string& path) {
        Press("Ctrl+Shift+S", [&](QWidget& chooser) {
            const ModalUser replacing([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier); });
            ChooseFile(path)(chooser);
        });
    }

    // The picture paths of the images and the background, in the scene's order.
    std::vector<std::string> Sources() const {
        std::vector<std::string> found;
        const COpenScene& document = m_frame->GetDocument();
        for (ObjectHandle object = Scene().GetFirstObject(); object; object = Scene().GetNextObject(object)) {
            if (Scene().GetObjectType(object) == ObjectType::Image) {
                found.push_back(document.Read<tImageData>(object).src.GetTSTR());
            } else if (Scene().GetObjectType(object) == ObjectType::Background) {
                found.push_back(document.Read<tBackgroundData>(object).src.GetTSTR());
            }
        }
        return found;
    }

    // Moves an image by a step of the user's.
    void MoveImage(std::string_view name, int dx) const {
        tImageData image = m_frame->GetDocument().Read<tImageData>(Scene().GetObject(std::string(name).c_str()));
        image.x.SetLong(image.x.GetLong() + dx);
        ASSERT_EQ(Scene().SetObjectAttributes(image), S_OK);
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
constexpr std::string_view kSaveBeforeExternalEdit = "DlgSaveBeforeExEdit";

// A word of a command, whatever it holds.
std::string Quoted(std::string_view word) {
    return "'" + platform::ReplaceAll(word, "'", "'\\''") + "'";
}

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
    EXPECT_THAT(
        ReadFile(ScratchPath("elsewhere/Copy.zeml")),
        AllOf(HasSubstr(R"("..\red.png")"), HasSubstr(R"(rollover_src="..\both.png")"), HasSubstr(R"("missing.png")")));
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

// Into another folder, where the views read the scene afresh, into the same folder and back: the images that were
// selected stay selected, in the list and on the stage, which moves them together.
TEST_F(EditorFiles, ASaveAsKeepsTheSelection) {
    Open(Image("A", 10, 20) + Image("B", 100, 20) + Image("C", 300, 300));
    Drag({5, 5}, {150, 100});
    ASSERT_EQ(Listed(), "A* B* C");
    fs::create_directory(ScratchPath("elsewhere"));
    int x = 10;
    for (const char* file : {"elsewhere/Copy.zeml", "elsewhere/Other.zeml", "Scene.zeml"}) {
        SCOPED_TRACE(file);
        SaveAs(ScratchPath(file));
        EXPECT_EQ(Listed(), "A* B* C");
        Drag({x + 10, 30}, {x + 20, 30});
        x += 10;
        EXPECT_EQ(Shown("A").topLeft(), QPoint(x, 20));
        EXPECT_EQ(Shown("B").topLeft(), QPoint(x + 90, 20));
        EXPECT_EQ(Shown("C").topLeft(), QPoint(300, 300));
    }
    ClickStage({x + 100, 30});
    SaveAs(ScratchPath("elsewhere/Single.zeml"));
    EXPECT_EQ(Listed(), "A B* C");
}

// Each undo and redo brings back a state that was made in an earlier folder, and so each leads its pictures back. A
// background without its picture would say so in a message.
TEST_F(EditorFiles, UndoAndRedoAfterSavingIntoAnotherFolderKeepThePictures) {
    constexpr QRgb kBlue = qRgb(0, 0, 255);
    WritePicture(ScratchPath("blue.png"), 40, 30, {0xFF0000FF});
    fs::create_directory(ScratchPath("elsewhere"));
    fs::create_directories(ScratchPath("far/away"));
    Open(R"(<BACKGROUND name="Sky" src="red.png"/><IMG name="A" src="blue.png" x="10" y="20"/>)"
         R"(<IMG name="B" src="blue.png" x="100" y="20"/><IMG name="C" src="missing.png" x="300" y="300"/>)");
    ClickStage({110, 30});
    Press("Del");
    Drag({20, 30}, {120, 130});

    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("elsewhere/Copy.zeml")));
    const std::string saved = ReadFile(ScratchPath("elsewhere/Copy.zeml"));
    EXPECT_EQ(Text(), saved);
    EXPECT_THAT(Sources(), ElementsAre("..\\red.png", "..\\blue.png", "missing.png"));
    EXPECT_FALSE(m_frame->isWindowModified());
    ClickStage({600, 450});  // so that the pictures are seen without the colour of the selection

    Press("Ctrl+Z");
    EXPECT_EQ(Shown("A").topLeft(), QPoint(10, 20)) << "the user's last step is undone";
    EXPECT_THAT(Sources(), ElementsAre("..\\red.png", "..\\blue.png", "missing.png"));
    EXPECT_EQ(PixelAt({20, 30}), kBlue);
    EXPECT_TRUE(m_frame->isWindowModified());
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), saved);
    EXPECT_FALSE(m_frame->isWindowModified());
    Press("Ctrl+Z");
    Press("Ctrl+Z");
    EXPECT_THAT(Sources(), ElementsAre("..\\red.png", "..\\blue.png", "..\\blue.png", "missing.png"));
    EXPECT_EQ(PixelAt({110, 30}), kBlue);
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));

    Press("Ctrl+Y");
    EXPECT_THAT(Sources(), ElementsAre("..\\red.png", "..\\blue.png", "missing.png"));
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), saved);
    EXPECT_FALSE(m_frame->isWindowModified());

    // From a third folder, the first state is found through both.
    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("far/away/Copy.zeml")));
    Press("Ctrl+Z");
    Press("Ctrl+Z");
    EXPECT_THAT(Sources(), ElementsAre("..\\..\\red.png", "..\\..\\blue.png", "..\\..\\blue.png", "missing.png"));
    Press("Ctrl+S");
    EXPECT_EQ(ReadFile(ScratchPath("far/away/Copy.zeml")), Text());
}

// From the new folder, a source is rewritten where it would lead to another file than the one it showed, be it of
// the same name or found by the case of its names, and kept where it leads to that file by whatever way. The new path
// keeps the separator of the old one.
TEST_F(EditorFiles, ASaveAsRewritesEverySourceThatWouldLeadToAnotherFile) {
    constexpr QRgb kBoat = qRgb(0, 255, 0);
    const auto picture = [](std::string_view path, std::uint32_t colour) {
        fs::create_directories(fs::path(ScratchPath(path)).parent_path());
        return WritePicture(ScratchPath(path), 40, 30, {colour});
    };
    const std::string boat = picture("a/pictures/boat.png", 0xFF00FF00);
    const auto cloud = [&](std::string_view path) { picture(path, 0xFF0000FF); };
    const auto folder = [](std::string_view path) { fs::create_directories(ScratchPath(path)); };
    const struct {
        const char* shape;
        std::string written;
        const char* savedAs;
        std::function<void()> prepare;
        std::string expected;
    } rows[] = {
        {"a picture of the same name", "pictures/boat.png", "b/Scene.zeml", [&] { cloud("b/pictures/boat.png"); },
         "../a/pictures/boat.png"},
        {"a picture of that name in other capitals", "pictures/boat.png", "c/Scene.zeml",
         [&] { cloud("c/Pictures/BOAT.PNG"); }, "../a/pictures/boat.png"},
        {"a link to the same pictures", "pictures/boat.png", "d/Scene.zeml",
         [&] {
             folder("d");
             fs::create_directory_symlink(ScratchPath("a/pictures"), ScratchPath("d/pictures"));
         },
         "pictures/boat.png"},
        {"no picture", "pictures/boat.png", "e/Scene.zeml", [&] { folder("e"); }, "../a/pictures/boat.png"},
        {"the parent folder", "pictures/boat.png", "Scene.zeml", [] {}, "a/pictures/boat.png"},
        {"a deeper folder", "pictures/boat.png", "a/x/y/Scene.zeml", [&] { folder("a/x/y"); },
         "../../pictures/boat.png"},
        {"a deeper folder with a picture of the same name", "pictures/boat.png", "a/z/Scene.zeml",
         [&] { cloud("a/z/pictures/boat.png"); }, "../pictures/boat.png"},
        {"back-slashes", "pictures\\boat.png", "f/Scene.zeml", [&] { cloud("f/pictures/boat.png"); },
         "..\\a\\pictures\\boat.png"},
        {"a name that was found in other capitals", "PICTURES/Boat.png", "g/Scene.zeml",
         [&] { cloud("g/pictures/boat.png"); }, "../a/pictures/boat.png"},
        {"an absolute path", boat, "h/Scene.zeml", [&] { cloud("h/pictures/boat.png"); }, boat},
        {"a link to the folder itself", "pictures/boat.png", "alias/Other.zeml",
         [&] { fs::create_directory_symlink(ScratchPath("a"), ScratchPath("alias")); }, "pictures/boat.png"},
        {"a path that goes up out of a link", "up/../boat.png", "i/Scene.zeml",
         [&] {
             picture("deep/boat.png", 0xFF00FF00);
             folder("deep/inner");
             folder("i");
             fs::create_directory_symlink(ScratchPath("deep/inner"), ScratchPath("a/up"));
         },
         "../deep/boat.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        row.prepare();
        Use(m_editor->OpenScene(
            WriteScene("a/Scene.zeml", R"(<IMG name="Boat" src=")" + row.written + R"(" x="10" y="20"/>)")));
        SaveAs(ScratchPath(row.savedAs));
        EXPECT_THAT(Sources(), ElementsAre(row.expected));
        EXPECT_EQ(ReadFile(ScratchPath(row.savedAs)), Text());
        EXPECT_EQ(PixelAt({20, 30}), kBoat);
        EXPECT_FALSE(m_frame->isWindowModified());
        Press("Ctrl+W");
    }
}

// Out of a folder that is a link to another place, no relative path leads to the picture, which is named whole. Once
// the scene is where one does again, after a step of the user's there, the path is relative again, with the separator
// of the scene's other relative paths, so that the folder can be moved whole; undo and redo keep it so.
TEST_F(EditorFiles, APathNamedWholeOutOfALinkedFolderIsRelativeAgainWhereOneLeadsToThePicture) {
    constexpr QRgb kBoat = qRgb(0, 255, 0);
    fs::create_directories(ScratchPath("a/pictures"));
    const std::string boat = WritePicture(ScratchPath("a/pictures/boat.png"), 40, 30, {0xFF00FF00});
    fs::create_directories(ScratchPath("elsewhere/deep"));
    fs::create_directories(ScratchPath("b/c"));
    fs::create_directory_symlink(ScratchPath("elsewhere/deep"), ScratchPath("linked"));
    const struct {
        const char* shape;
        char separator;
        const char* back;
        const char* expected;
    } rows[] = {
        {"back into its folder", '/', "a/Scene.zeml", "pictures/boat.png"},
        {"back into its folder, with back-slashes", '\\', "a/Scene.zeml", "pictures\\boat.png"},
        {"into a folder below", '/', "a/below/Scene.zeml", "../pictures/boat.png"},
        {"into another folder", '\\', "b/c/Scene.zeml", "..\\..\\a\\pictures\\boat.png"},
        {"beside the folder that the link leads to", '/', "elsewhere/Scene.zeml", "../a/pictures/boat.png"},
        {"below the link", '/', "linked/below/Scene.zeml", nullptr},
    };
    fs::create_directories(ScratchPath("a/below"));
    fs::create_directories(ScratchPath("linked/below"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        const std::string gone = std::string("missing") + row.separator + "none.png";
        const std::string written = std::string("pictures") + row.separator + "boat.png";
        Use(m_editor->OpenScene(
            WriteScene("a/Scene.zeml", R"(<BACKGROUND name="Sky" src=")" + written + R"("/><IMG name="Boat" src=")" +
                                           written + R"(" x="10" y="20"/><IMG name="Gone" src=")" + gone + R"("/>)")));
        SaveAs(ScratchPath("linked/Scene.zeml"));
        EXPECT_THAT(Sources(), ElementsAre(boat, boat, gone));
        MoveImage("Boat", 10);
        SaveAs(ScratchPath(row.back));
        const std::string expected = row.expected ? row.expected : boat;
        EXPECT_THAT(Sources(), ElementsAre(expected, expected, gone));
        EXPECT_EQ(ReadFile(ScratchPath(row.back)), Text());
        EXPECT_EQ(PixelAt({30, 30}), kBoat);
        for (const char* keys : {"Ctrl+Z", "Ctrl+Y"}) {
            Press(keys);
            EXPECT_THAT(Sources(), ElementsAre(expected, expected, gone)) << keys;
        }
        EXPECT_EQ(PixelAt({30, 30}), kBoat);
        m_answers = {IDNO};
        Press("Ctrl+W");
        TakeMessages();
    }
}

// Open, Save As into a folder below, one step, Save As back over the first file, undo to the start and save: the file
// is as it was.
TEST_F(EditorFiles, UndoAndRedoGiveBackTheTextThatAStateHadInTheFolder) {
    const std::string harbour = ScratchPath("a/Harbour.zeml");
    fs::create_directories(ScratchPath("a/sub"));
    fs::copy(SourcePath("examples/pictures"), ScratchPath("a/pictures"));
    WriteFile(harbour, ReadFile(SourcePath("examples/Harbour.zeml")));
    const std::string originalText = ReadFile(harbour);
    Use(m_editor->OpenScene(harbour));
    const std::vector<std::string> opened = Sources();

    SaveAs(ScratchPath("a/sub/Third.zeml"));
    std::vector<std::string> below;
    for (const std::string& source : opened) below.push_back("../" + source);
    EXPECT_EQ(Sources(), below);
    MoveImage("Boat", 10);
    SaveAs(harbour);
    EXPECT_EQ(Sources(), opened);
    const std::string moved = ReadFile(harbour);
    Press("Ctrl+Z");
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));
    Press("Ctrl+S");
    EXPECT_EQ(ReadFile(harbour), originalText);
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), moved);
    EXPECT_TRUE(m_frame->isWindowModified()) << "the file holds the state before";
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), originalText);
    EXPECT_FALSE(m_frame->isWindowModified());
}

// Runs of Save As into a folder below, beside (with its own picture of the boat's name), above and back, steps, undo,
// redo and saves, in a scene written with slashes and in one written with back-slashes. Wherever a step comes back in
// a folder where it was shown, it has the text it had there; every save writes what is shown; and every picture path
// leads to its picture.
TEST_F(EditorFiles, RunsOfSavesIntoOtherFoldersGiveBackWhatEachFolderShowed) {
    const std::map<std::string, std::string, std::less<>> files = {
        {"a", "a/Harbour.zeml"}, {"sub", "a/sub/Third.zeml"}, {"b", "b/Second.zeml"}, {"up", "Top.zeml"}};
    const std::vector<std::vector<std::string>> runs = {
        {"sub", "E", "a", "U", "S"},
        {"b", "E", "U", "R", "a", "U", "S", "R", "S"},
        {"sub", "E", "up", "E", "U", "U", "S", "R", "a", "R", "U", "S"},
        {"up", "E", "b", "U", "E", "sub", "U", "R", "a", "U", "U", "S", "R", "b", "U", "R", "S"},
        {"b", "sub", "E", "E", "a", "U", "U", "b", "R", "R", "S", "a", "U", "S", "U", "sub", "R", "U", "S"},
    };
    fs::create_directories(ScratchPath("a/sub"));
    fs::copy(SourcePath("examples/pictures"), ScratchPath("a/pictures"));
    fs::create_directories(ScratchPath("b/pictures"));
    fs::copy(SourcePath("examples/pictures/cloud.png"), ScratchPath("b/pictures/boat.png"));
    const std::string harbour = ReadFile(SourcePath("examples/Harbour.zeml"));
    const std::string backSlashed = platform::ReplaceAll(harbour, "\"pictures/", "\"pictures\\");
    ASSERT_NE(backSlashed, harbour);

    for (std::size_t shape = 0; shape < runs.size() * 2; ++shape) {
        const std::size_t run = shape / 2;
        const std::string& original = shape % 2 == 0 ? harbour : backSlashed;
        SCOPED_TRACE("run " + std::to_string(run) + (shape % 2 == 0 ? " with slashes" : " with back-slashes"));
        for (const auto& [folder, file] : files) fs::remove(ScratchPath(file));
        WriteFile(ScratchPath("a/Harbour.zeml"), original);
        Use(m_editor->OpenScene(ScratchPath("a/Harbour.zeml")));
        std::string folder = "a";
        int step = 0;
        std::map<std::pair<std::string, int>, std::string> shown = {{{folder, step}, Text()}};
        for (const std::string& action : runs[run]) {
            SCOPED_TRACE(action);
            const int before = step;
            if (action == "E") {
                MoveImage("Boat", 10);
                std::erase_if(shown, [&](const auto& entry) { return entry.first.second > step; });
                ++step;
            } else if (action == "U" || action == "R") {
                const bool can = IsEnabled(action == "U" ? ID_EDIT_UNDO : ID_EDIT_REDO);
                Press(action == "U" ? "Ctrl+Z" : "Ctrl+Y");
                if (can) step += action == "U" ? -1 : 1;
            } else if (action == "S") {
                Press("Ctrl+S");
                EXPECT_EQ(ReadFile(ScratchPath(files.find(folder)->second)), Text());
            } else {
                folder = action;
                SaveAs(ScratchPath(files.find(folder)->second));
                shown.erase({folder, step});
            }
            if (step != before || files.contains(action)) {
                const auto earlier = shown.find({folder, step});
                if (earlier != shown.end()) {
                    EXPECT_EQ(Text(), earlier->second) << "as shown in " << folder;
                }
                shown[{folder, step}] = Text();
            }
            const std::string here(platform::FolderOf(ScratchPath(files.find(folder)->second)));
            for (const std::string& source : Sources()) {
                const std::string picture =
                    ScratchPath("a/pictures/" + std::string(platform::WrittenFileNameOf(source)));
                EXPECT_TRUE(fs::equivalent(platform::ResolvePath(source, here), picture)) << source;
            }
        }
        const bool modified = m_frame->isWindowModified();
        if (modified) m_answers = {IDNO};
        Press("Ctrl+W");
        if (modified) TakeMessage();
    }
}

// A path that points nowhere from where it was shown keeps pointing nowhere, though an earlier folder has its file.
TEST_F(EditorFiles, APicturePathThatPointedNowhereIsNotLedToAnEarlierFolder) {
    WritePicture(ScratchPath("blue.png"), 40, 30, {0xFF0000FF});
    fs::create_directory(ScratchPath("elsewhere"));
    fs::create_directories(ScratchPath("far/away"));
    Open(R"(<IMG name="A" src="blue.png" x="10" y="20"/>)");
    const auto source = [&] { return m_frame->GetDocument().Read<tImageData>(Scene().GetObject("A")).src.GetTSTR(); };
    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("elsewhere/Copy.zeml")));
    ASSERT_EQ(source(), "..\\blue.png");

    tImageData typed = m_frame->GetDocument().Read<tImageData>(Scene().GetObject("A"));
    typed.src.SetTSTR("blue.png");
    ASSERT_EQ(Scene().SetObjectAttributes(typed), S_OK);
    Press("Ctrl+Z");
    EXPECT_EQ(source(), "..\\blue.png");
    Press("Ctrl+Y");
    EXPECT_EQ(source(), "blue.png");

    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("far/away/Copy.zeml")));
    EXPECT_EQ(source(), "blue.png");
    Press("Ctrl+Z");
    EXPECT_EQ(source(), "..\\..\\blue.png") << "as shown in the folder before";
    Press("Ctrl+Y");
    EXPECT_EQ(source(), "blue.png");
    EXPECT_FALSE(m_frame->isWindowModified());
}

// Saved into a folder that is named in another case, the scene goes into the folder that is there and its pictures are
// led there: only their paths change, also where other attributes are written with their defaults. Undo and redo then
// keep the pictures, a percentage keeps its text, and the editor's own two writes are not taken for another program's.
TEST_F(EditorFiles, ASaveAsIntoAFolderNamedInAnotherCaseChangesOnlyThePicturePaths) {
    WritePicture(ScratchPath("blue.png"), 40, 30, {0xFF0000FF});
    fs::create_directory(ScratchPath("Elsewhere"));
    Open(R"(<BACKGROUND name="Sky" src="red.png" x="0" y="0" volume="100%"/>)"
         R"(<IMG name="A" src="blue.png" x="10" y="20" cursor="arrow" opacity="12.9%" zindex="0"/>)");
    const auto led = [](std::string text) {
        text = platform::ReplaceAll(text, R"(src="red.png")", R"(src="..\red.png")");
        return platform::ReplaceAll(text, R"(src="blue.png")", R"(src="..\blue.png")");
    };
    const std::string opened = Text();
    Drag({20, 30}, {120, 130});
    const std::string moved =
        platform::ReplaceAll(platform::ReplaceAll(opened, R"(x="10")", R"(x="110")"), R"(y="20")", R"(y="120")");
    ASSERT_EQ(Text(), moved);

    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("elsewhere/Copy.zeml")));
    const std::string copy = ScratchPath("Elsewhere/Copy.zeml");
    EXPECT_EQ(m_frame->GetDocument().Document().GetPath(), copy);
    EXPECT_FALSE(fs::exists(ScratchPath("elsewhere")));
    EXPECT_EQ(ReadFile(copy), led(moved));
    EXPECT_FALSE(m_frame->isWindowModified());
    LookAway();
    EXPECT_THAT(TakeMessages(), ElementsAre()) << "the file is as the editor wrote it";

    Press("Ctrl+Z");
    EXPECT_EQ(Text(), led(opened));
    EXPECT_THAT(TakeMessages(), ElementsAre()) << "a background without its picture would say so";
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), led(moved));
    EXPECT_FALSE(m_frame->isWindowModified());

    Drag({125, 125}, {125, 141}, Qt::RightButton, Qt::AltModifier);  // two steps down from 12
    EXPECT_EQ(Text(), platform::ReplaceAll(led(moved), R"(opacity="12.9%")", R"(opacity="10%")"));
    Press("Ctrl+Z");
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), led(opened));
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), led(moved));
    EXPECT_FALSE(m_frame->isWindowModified());
    Press("Ctrl+S");
    EXPECT_EQ(ReadFile(copy), led(moved));
    EXPECT_THAT(TakeMessages(), ElementsAre());

    Press("Ctrl+Z");
    RefuseChangeOutside(copy, kTimeKeepingChanges[0].change);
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
    const auto change = [] { ChangeOutside("Scene.zeml", Image("B", 0, 0)); };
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
    ChangeOutside("Scene.zeml", Image("Theirs", 0, 0));
    const std::string file = ScratchPath("Scene.zeml");
    m_answers = {IDYES, IDNO};
    EXPECT_FALSE(m_frame->close());
    ASSERT_EQ(m_messageBoxes.size(), 2U);
    m_messageBoxes.erase(m_messageBoxes.begin());
    EXPECT_THAT(TakeMessage(), HasSubstr("Replace it"));
    EXPECT_THAT(ReadFile(file), HasSubstr("Theirs"));
}

// Once the reload is declined, the file holds what the other program wrote until the user agrees to lose it.
TEST_F(EditorFiles, EverySaveOverADeclinedReloadAsksFirst) {
    const std::string record = ScratchPath("arguments");
    g_GlobalSettings->ExternalEditor = Quoted(RecordingEditor(record));
    const auto choices = CreateComponent<IHidableDlgManager>(CLSID_HidableDlgManager);
    const bool wasHidden = choices->GetDlgState(kSaveBeforeExternalEdit);
    choices->SetDlgState(kSaveBeforeExternalEdit, true);
    const platform::ScopeExit restore([&] { choices->SetDlgState(kSaveBeforeExternalEdit, wasHidden); });

    enum class After { Stays, StartsTheEditor, Closes };
    const struct {
        const char* gesture;
        const char* file;
        std::function<void(const std::string& file)> save;
        After after = After::Stays;
    } rows[] = {
        {"Ctrl+S", "Saved.zeml", [&](const std::string&) { Press("Ctrl+S"); }},
        {"Save As onto the same file", "Saved as.zeml",
         [&](const std::string& file) {
             Press("Ctrl+Shift+S", [&](QWidget& chooser) {
                 const ModalUser replacing([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier); });
                 ChooseFile(file)(chooser);
             });
         }},
        {"Save As onto the same file through ./", "Dotted.zeml",
         [&](const std::string& file) {
             Press("Ctrl+Shift+S", [&](QWidget& chooser) {
                 const ModalUser replacing([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier); });
                 ChooseFile(platform::Concat(platform::FolderOf(file), "/./", platform::FileNameOf(file)))(chooser);
             });
         }},
        {"Save As onto a link to the same file", "Linked.zeml",
         [&](const std::string& file) {
             const std::string link = ScratchPath("link to Linked.zeml");
             if (!fs::is_symlink(link)) fs::create_symlink(file, link);
             Press("Ctrl+Shift+S", [&](QWidget& chooser) {
                 const ModalUser replacing([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier); });
                 ChooseFile(link)(chooser);
             });
         }},
        {"Ctrl+M with its confirmation hidden", "Edited outside.zeml", [&](const std::string&) { Press("Ctrl+M"); },
         After::StartsTheEditor},
        {"closing", "Closed.zeml",
         [&](const std::string&) {
             m_answers.push_front(IDYES);  // to saving the changes
             Press("Ctrl+W");
         },
         After::Closes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gesture);
        const std::string file = ScratchPath(row.file);
        OpenAndChange(row.file);
        const std::string ours = Text();
        ChangeOutside(row.file, Image("Theirs", 0, 0));
        const std::string theirs = ReadFile(file);
        m_answers = {IDNO};
        LookAway();
        EXPECT_THAT(TakeMessage(), HasSubstr("Reload it, and lose the changes made here?"));
        fs::remove(record);

        for (const int answer : {IDNO, IDNO, IDYES}) {
            m_answers = {answer};
            row.save(file);
            const std::vector<std::string> asked = TakeMessages();
            ASSERT_FALSE(asked.empty());
            EXPECT_THAT(asked.back(), HasSubstr(kReplaceQuestion));
            EXPECT_EQ(ReadFile(file), answer == IDYES ? ours : theirs);
            if (row.after == After::StartsTheEditor && answer == IDNO) {
                EXPECT_FALSE(QTest::qWaitFor([&] { return fs::exists(record); }, 500)) << "on the other program's text";
            }
        }
        if (row.after == After::StartsTheEditor) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(record); }, 30'000));
            EXPECT_EQ(ReadFile(record), file + "\n");
        }
        if (row.after == After::Closes) continue;
        EXPECT_FALSE(m_frame->isWindowModified());
        Drag({120, 30}, {150, 30});
        Press("Ctrl+S");
        EXPECT_THAT(TakeMessages(), ElementsAre()) << "the file is the editor's again";
    }

    OpenAndChange("Reloaded.zeml");
    ChangeOutside("Reloaded.zeml", Image("Theirs", 0, 0));
    m_answers = {IDYES};
    LookAway();
    TakeMessage();
    ASSERT_EQ(Listed(), "Theirs");
    Drag({5, 5}, {105, 5});
    Press("Ctrl+S");
    EXPECT_THAT(TakeMessages(), ElementsAre()) << "after a reload";
    EXPECT_EQ(ReadFile(ScratchPath("Reloaded.zeml")), Text());
}

// Nothing that another program wrote is lost where the file is gone, or where another file is written: a name in
// another case is another file.
TEST_F(EditorFiles, ASaveOverNothingThatAnotherProgramWroteAsksNothing) {
    OpenAndChange();
    const std::string file = ScratchPath("Scene.zeml");
    const std::string ours = Text();
    ChangeOutside("Scene.zeml", Image("Theirs", 0, 0));
    const std::string theirs = ReadFile(file);
    m_answers = {IDNO};
    LookAway();
    TakeMessage();

    const std::string other = ScratchPath("scene.zeml");
    Press("Ctrl+Shift+S", ChooseFile(other));
    EXPECT_THAT(TakeMessages(), ElementsAre());
    EXPECT_EQ(ReadFile(other), ours);
    EXPECT_EQ(ReadFile(file), theirs);

    ChangeOutside("scene.zeml", Image("Theirs", 0, 0));
    m_answers = {IDNO};
    LookAway();
    TakeMessage();
    fs::remove(other);
    Press("Ctrl+S");
    EXPECT_THAT(TakeMessages(), ElementsAre()) << "once the file is gone";
    EXPECT_EQ(ReadFile(other), ours);
}

TEST_F(EditorFiles, ASceneNamedInAnotherCaseIsShownAndSavedAsItsFile) {
    WriteFile(ScratchPath("Dir/red.png"), ReadFile(ScratchPath("red.png")));
    for (const auto& [file, asked] : {std::pair{"Scene.zeml", "scene.zeml"}, {"Dir/Scene.zeml", "dir/Scene.zeml"}}) {
        SCOPED_TRACE(asked);
        WriteScene(file, Image("A", 10, 20));
        Use(m_editor->OpenScene(ScratchPath(asked)));
        EXPECT_EQ(m_frame->windowTitle(), "Scene[*] - Corvath");
        Drag({20, 30}, {120, 30});
        Press("Ctrl+S");
        EXPECT_THAT(ReadFile(ScratchPath(file)), HasSubstr(R"(x="110")"));
        EXPECT_FALSE(fs::exists(ScratchPath(asked)));
        EXPECT_FALSE(m_frame->isWindowModified());
    }
}

// The file dialog asks before it replaces a file only under the name that it was given.
TEST_F(EditorFiles, ASaveAsIntoAFolderNamedInAnotherCaseAsksBeforeItReplacesTheFileThere) {
    const std::string other = WriteScene("Dir/Other.zeml", Image("Other", 0, 0));
    const std::string theirs = ReadFile(other);
    const auto path = [&] { return m_frame->GetDocument().Document().GetPath(); };
    OpenAndChange();
    for (const int answer : {IDNO, IDYES}) {
        m_answers = {answer};
        Press("Ctrl+Shift+S", ChooseFile(ScratchPath("dir/Other.zeml")));
        EXPECT_EQ(TakeMessage(), "\"" + other + "\" already exists.\nReplace it?");
        EXPECT_EQ(ReadFile(other) == theirs, answer == IDNO);
        EXPECT_EQ(path(), answer == IDYES ? other : ScratchPath("Scene.zeml"));
    }

    const std::string added = ScratchPath("Dir/New.zeml");
    Press("Ctrl+Shift+S", ChooseFile(ScratchPath("dir/New.zeml")));
    EXPECT_THAT(TakeMessages(), ElementsAre()) << "a new file";
    EXPECT_EQ(path(), added);
    const std::string ours = ReadFile(added);
    EXPECT_FALSE(fs::exists(ScratchPath("dir")));

    // Nor is a scene that is open in another frame written from this one.
    Use(m_editor->NewScene());
    for (const char* keys : {"Ctrl+S", "Ctrl+E"}) {
        m_answers = {IDYES};
        Press(keys, ChooseFile(ScratchPath("dir/New.zeml")));
        EXPECT_THAT(TakeMessages(), ElementsAre(HasSubstr("already exists"), HasSubstr("is open in the editor")));
    }
    EXPECT_EQ(ReadFile(added), ours);
}

// Another program may write in the same tick of the clock as the editor did, or keep the file's time on purpose.
TEST_F(EditorFiles, ChangesOutsideThatKeepTheTimeOrTheSizeAreSeen) {
    for (const auto& row : kTimeKeepingChanges) {
        SCOPED_TRACE(row.shape);
        OpenAndChange();
        RefuseChangeOutside(ScratchPath("Scene.zeml"), row.change);
        m_answers = {IDNO};
        Press("Ctrl+W");
        TakeMessage();
    }
}

// A watcher that rewrites the scene as the notice of the save's rename reaches it, or a program that writes it as the
// editor's read of it ends: the next save asks, and No keeps what the other program wrote.
TEST_F(EditorFiles, AChangeMadeAtOnceAfterASaveOrAnOpenIsAskedAboutAtTheNextSave) {
    const std::string file = ScratchPath("Scene.zeml");
    for (const auto moment : {AtOnceAfter::Moment::Renamed, AtOnceAfter::Moment::Read}) {
        for (const auto how : {OuterChange::InPlace, OuterChange::Replacing}) {
            SCOPED_TRACE(std::string(moment == AtOnceAfter::Moment::Read ? "opened" : "saved") +
                         (how == OuterChange::InPlace ? ", in place" : ", replaced"));
            WriteScene("Scene.zeml", Image("A", 10, 20));
            const std::string theirs = platform::ReplaceAll(ReadFile(file), R"("A")", R"("B")");
            const auto change = [&] { ChangeByAnotherProgram(file, theirs, how); };
            if (moment == AtOnceAfter::Moment::Read) {
                const AtOnceAfter watch(moment, file, change);
                Use(m_editor->OpenScene(file));
                ASSERT_TRUE(watch.HasRun());
            } else {
                Use(m_editor->OpenScene(file));
                Drag({20, 30}, {120, 30});
                const AtOnceAfter watch(moment, file, change);
                Press("Ctrl+S");
                ASSERT_TRUE(watch.HasRun());
            }
            TakeMessages();  // an offer to reload, where the frame was activated since
            EXPECT_THAT(Text(), HasSubstr(R"(name="A")")) << "the scene shows what was read or written";
            Drag({20, 30}, {120, 130});
            m_answers = {IDNO};
            Press("Ctrl+S");
            EXPECT_THAT(TakeMessages(), ElementsAre(HasSubstr(kReplaceQuestion)));
            EXPECT_EQ(ReadFile(file), theirs);
            m_answers = {IDNO};
            Press("Ctrl+W");
            TakeMessages();
        }
    }
}

TEST_F(EditorFiles, AFolderWhereTheSceneWasIsNamedAsOne) {
    OpenAndChange();
    const std::string file = ScratchPath("Scene.zeml");
    fs::remove(file);
    fs::create_directory(file);
    LookAway();
    Press("Ctrl+S");
    EXPECT_EQ(TakeMessage(), "Could not save \"" + file + "\".\r\n\r\nThe path is a folder, not a file.");
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_TRUE(fs::is_empty(file));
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

// The note says that the text differs from the one that was validated, however it came to differ or to be the same.
TEST_F(EditorFiles, DiagnosticsSayWhenTheSceneDiffersFromWhatWasValidated) {
    WritePicture(ScratchPath("red.png"), 80, 80, {0xFFFF0000});
    Open(R"(<BACKGROUND name="Sky" src="red.png" mode="0" x="200" y="300" width="100" height="60"/>)" +
         Image("A", 10, 20, "><SCRIPT event=\"OnClick\">A.y = Nowhere;</SCRIPT></IMG>") +
         R"(<TIMER name="T" period="5"/>)");
    Press("F7");
    const std::vector<std::string> found = Diagnostics();
    ASSERT_THAT(found, ElementsAre(HasSubstr("Nowhere"), HasSubstr("not valid")));
    // Each dialog previews what it can on the stage, and is cancelled.
    const auto cancelled = [this](int row, const char* keys, std::function<void(QWidget&)> change) {
        return [=, this] {
            ClickObject(row);
            Press(keys, [=](QWidget& dialog) {
                change(dialog);
                Click(FindControl(dialog, IDCANCEL));
            });
        };
    };
    const auto retype = [](int field, const char* text) {
        return [=](QWidget& dialog) { Retype(FindControl(dialog, field), text); };
    };
    const auto recentre = [](QWidget& dialog) {
        QTest::keyClicks(FindControl(dialog, CBackgroundDlg::IDC_X_MODE), "C");  // Centered
        Retype(FindControl(dialog, CBackgroundDlg::IDC_WIDTH), "300");
    };
    const auto events = [this] {
        ClickObject(1);
        const ModalUser user([](QWidget& dialog) {
            Click(FindControl(dialog, CEventsDlg::IDC_DELETE_EVENT));
            Click(FindControl(dialog, IDCANCEL));
        });
        Run(ID_OBJECT_EVENTS);
        EXPECT_TRUE(user.HasActed());
    };
    for (const auto& [gesture, act] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"the background recentred and widened", cancelled(0, "Ctrl+B", recentre)},
             {"the timer's period", cancelled(2, "Alt+Return", retype(CTimerAttributeDlg::IDC_PERIOD, "9"))},
             {"an event deleted", events},
         }) {
        act();
        EXPECT_EQ(Diagnostics(), found) << gesture << ", cancelled";
    }
    ClickObject(1);
    const auto properties = [this](const char* x, int button) {
        return [=, this] {
            Press("Alt+Return", [=](QWidget& dialog) {
                Retype(FindControl(dialog, CImageAttributeDlg::IDC_X), x);
                Click(FindControl(dialog, button));
            });
        };
    };
    const auto run = [this](UINT command) { return [=, this] { Run(command); }; };
    const struct {
        const char* gesture;
        std::function<void()> act;
        bool stale;
    } steps[] = {
        {"a new X that the stage previews, cancelled", properties("300", IDCANCEL), false},
        {"the properties confirmed as they are", properties("10", IDOK), false},
        {"a new X, confirmed", properties("300", IDOK), true},
        {"that X again", properties("300", IDOK), true},
        {"undone", run(ID_EDIT_UNDO), false},
        {"redone", run(ID_EDIT_REDO), true},
        {"undone again", run(ID_EDIT_UNDO), false},
        {"dragged away and back",
         [this] {
             Drag({20, 30}, {120, 30});
             Drag({120, 30}, {20, 30});
         },
         false},
        {"saved", [this] { Press("Ctrl+S"); }, false},
        {"deleted", run(ID_EDIT_DELETE), true},
        {"saved once deleted", [this] { Press("Ctrl+S"); }, true},
    };
    for (const auto& step : steps) {
        step.act();
        std::vector<std::string> expected = found;
        if (step.stale) expected.insert(expected.begin(), std::string(kStaleNote));
        EXPECT_EQ(Diagnostics(), expected) << step.gesture;
    }
    Press("F7");
    EXPECT_THAT(Diagnostics(), ElementsAre("The scene is valid: 0 errors, 0 warnings|||"));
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
                  .Set("ExternalEditor", Quoted(editor)),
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
    const std::string standIn = '"' + RecordingEditor(record) + '"';
    const PrivateDesktop desktop;
    desktop.WriteApplications("edit.desktop", "[Desktop Entry]\nExec=" + standIn + " --flag %f\n");
    desktop.WriteApplications("xml.desktop", "[Desktop Entry]\nExec=" + standIn + " --xml %f\n");
    desktop.WriteUserList(
        "[Default Applications]\ntext/plain=missing.desktop;edit.desktop\napplication/xml=xml.desktop\n");
    g_GlobalSettings->ExternalEditor = CGlobalSettings::kShippedEditor;
    EXPECT_EQ(ArgumentsOfExternalEdit(record), "--flag\n" + file + "\n");
}

// The desktop names an application for plain text, but its program is not there: that program is named, not the
// desktop's lack of one.
TEST_F(EditorFiles, TheDesktopsEditorThatCannotStartIsNamedWithTheReason) {
    Open(Image("A", 0, 0));
    const std::string missing = ScratchPath("gone editor");
    const PrivateDesktop desktop;
    desktop.WriteApplications("gone.desktop", "[Desktop Entry]\nExec=\"" + missing + "\" --new %f\n");
    desktop.WriteUserList("[Default Applications]\ntext/plain=gone.desktop\n");
    g_GlobalSettings->ExternalEditor = CGlobalSettings::kShippedEditor;
    const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
    Run(ID_EDIT_EXTERNAL);
    EXPECT_EQ(TakeMessage(),
              "The external editor \"" + missing + "\" could not be started.\r\n\r\nThe file was not found.");
}

// The setting is a command: its words are split as a shell would split them, and the file comes last, as one word.
TEST_F(EditorFiles, TheEditorIsACommandWithTheFileAsItsLastWord) {
    Use(m_editor->OpenScene(WriteScene("it's \"odd\" $(touch x); `y` \\ z.zeml", Image("A", 0, 0))));
    const std::string file = m_frame->GetDocument().Document().GetPath();
    const std::string record = ScratchPath("arguments");
    g_GlobalSettings->ExternalEditor = Quoted(RecordingEditor(record)) + " -s  --wait \"two words\"";
    EXPECT_EQ(ArgumentsOfExternalEdit(record), "-s\n--wait\ntwo words\n" + file + "\n");
}

TEST_F(EditorFiles, AnEditorThatCannotStartIsNamedWithTheReason) {
    Open(Image("A", 0, 0));
    const std::string plain = WriteFile(ScratchPath("plain text"), "not a program");
    const struct {
        std::string setting;
        std::string program;
        const char* reason;
    } rows[] = {
        {Quoted(ScratchPath("no such editor")) + " --wait", ScratchPath("no such editor"), "The file was not found."},
        {"no-such-editor -s", "no-such-editor", "The file was not found."},
        {Quoted(plain) + " -s", plain, "Access is denied."},
        {ScratchPath(), ScratchPath(), "Access is denied."},
    };
    for (const auto& row : rows) {
        g_GlobalSettings->ExternalEditor = row.setting;
        const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
        Run(ID_EDIT_EXTERNAL);
        EXPECT_EQ(TakeMessage(),
                  "The external editor \"" + row.program + "\" could not be started.\r\n\r\n" + row.reason)
            << row.setting;
    }
}

// An editor that cannot show the scene, having no display for instance, ends at once: Ctrl+M must not look as if it
// did nothing.
TEST_F(EditorFiles, AnEditorThatFailsAtOnceIsNamedWithItsCodeAndFirstErrors) {
    Open(Image("A", 0, 0));
    const std::string editor = WriteFile(ScratchPath("failing editor"),
                                         "#!/bin/sh\necho 'cannot open display' >&2\necho \"$1\" >&2\nexit 3\n");
    fs::permissions(editor, fs::perms::owner_all);
    g_GlobalSettings->ExternalEditor = Quoted(editor) + " --wait";
    const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
    Run(ID_EDIT_EXTERNAL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_messageBoxes.empty(); }, 30'000));
    EXPECT_EQ(TakeMessage(), "The external editor \"" + editor +
                                 "\" ended at once with the code 3.\r\n\r\ncannot open display\n--wait");
}

// The editor may be quit while an external editor is still about to fail, and must not be reached after it has gone.
TEST_F(EditorFiles, AnEditorThatFailsAfterTheFramesHaveGoneIsNotTold) {
    Open(Image("A", 0, 0));
    const std::string editor =
        WriteFile(ScratchPath("late editor"), "#!/bin/sh\nsleep 0.3\necho failed >&2\ntouch \"$0.done\"\nexit 3\n");
    fs::permissions(editor, fs::perms::owner_all);
    fs::remove(editor + ".done");
    g_GlobalSettings->ExternalEditor = Quoted(editor);
    const ModalUser user(Answer(IDOK));  // unless an earlier test has hidden the confirmation
    Run(ID_EDIT_EXTERNAL);
    m_editor.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(editor + ".done"); }, 30'000));
    QTest::qWait(300);
    EXPECT_THAT(m_messageBoxes, testing::IsEmpty());
}

// The settings are read before there is a window, and a user who started from the desktop sees no terminal.
TEST_F(EditorFiles, DamagedSettingsAreToldOnceTheFrameIsUp) {
    m_editor.reset();
    const std::string file = platform::UserRegistryFile();
    const std::string damaged = R"({"keys": {"HKEY_CURRENT_USER\\Software": {"ExternalEditor": "gedit -s")";
    WriteFile(file, damaged);
    m_editor.emplace();
    EXPECT_EQ(g_GlobalSettings->ExternalEditor, CGlobalSettings::kShippedEditor);
    EXPECT_THAT(m_messageBoxes, testing::IsEmpty()) << "not before the frame";
    Use(m_editor->NewScene());
    EXPECT_THAT(TakeMessages(),
                ElementsAre("Your settings could not be read, and Corvath has started with its own. The "
                            "file that held them has been kept as \"" +
                            file + ".damaged\"."));
    EXPECT_EQ(ReadFile(file + ".damaged"), damaged);
    Use(m_editor->NewScene());
    EXPECT_THAT(TakeMessages(), testing::IsEmpty()) << "once";
}

TEST_F(EditorFiles, SettingsThatCannotBeSavedAtTheEndAreShown) {
    fs::remove_all(platform::UserConfigFolder());
    WriteFile(platform::UserConfigFolder(), "not a folder");
    m_editor.reset();
    EXPECT_THAT(TakeMessage(), AllOf(HasSubstr("The settings could not be saved in \"" + platform::UserRegistryFile()),
                                     HasSubstr("registry.json\".\r\n\r\nA folder on the path is a file.")));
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
