#include <helpers/RegistryManager.h>
#include <platform/Paths.h>
#include <support/Failures.h>
#include <support/Files.h>
#include <support/OtherPrograms.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

using namespace test;

namespace {

platform::RegistryKey GeneralSettings() {
    return platform::RegistryKey(HKEY_CURRENT_USER, kApplicationKey) / "Settings\\General";
}

TEST(DocManager, NumbersNewDocumentsFromOneInEachProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto printNames = [] {
        const SceneDocument first, second;
        std::cerr << first.Document().GetName() << ' ' << second.Document().GetName() << '.';
    };
    EXPECT_EXIT((printNames(), std::exit(0)), testing::ExitedWithCode(0), "Untitled1 Untitled2\\.");
}

TEST(DocManager, SharesOneListNewestFirst) {
    const auto manager = CreateComponent<IDocManager>(CLSID_DocManager);
    {
        const SceneDocument first, second;
        TComPtr<IZDocument> document;
        EXPECT_TRUE(Failed(manager->OpenDocument(CLSID_DOCUMENTSCENE, ScratchPath("missing.zeml"), document)));
        EXPECT_FALSE(document);
        EXPECT_EQ(manager->GetDocumentCount(), 2U);

        ListPosition position = manager->EnumFirstDocument();
        for (const SceneDocument* expected : {&second, &first}) {
            ASSERT_EQ(manager->EnumNextDocument(position, document), S_OK);
            EXPECT_EQ(document.Get(), &expected->Document());
        }
        EXPECT_EQ(position, ListPosition::End);
        EXPECT_EQ(manager->EnumNextDocument(position, document), E_INVALIDARG);
    }
    EXPECT_EQ(manager->GetDocumentCount(), 0U);
    EXPECT_EQ(GeneralSettings().Dword("HistorySize"), 60U);
}

TEST(DocManager, LeavesADocumentThatItDidNotOpen) {
    const auto stranger = CreateComponent<IZDocument>(CLSID_DOCUMENTSCENE);
    EXPECT_EQ(CreateComponent<IDocManager>(CLSID_DocManager)->CloseDocument(*stranger), E_INVALIDARG);
    EXPECT_NE(Query<IZDocScene>(stranger)->GetHistory(), nullptr);
}

TEST(Views, AreToldNewestFirstAndReleasedOnClose) {
    const SceneDocument scene;
    const auto views = Query<IViewSubscribtion>(&*scene);
    const auto a = RecordingView::Of(*scene), b = RecordingView::Of(*scene), c = RecordingView::Of(*scene);
    std::string order;
    a->onUpdate = [&](auto...) { order += 'a'; };
    b->onUpdate = [&](auto...) { order += 'b'; };
    c->onUpdate = [&](auto...) { order += 'c'; };

    views->UpdateAllViews(Hint::InitialUpdate, nullptr, b.Get());
    EXPECT_EQ(order, "ca");
    ListPosition position = views->EnumFirstView();
    for (const auto& view : {c, b, a}) EXPECT_EQ(views->EnumNextView(position), view.Get());
    EXPECT_EQ(position, ListPosition::End);

    EXPECT_EQ(scene.Document().OnCloseDocument(), S_OK);
    views->RemoveView(a.Get());
    EXPECT_EQ(References(*a), 1U);
    EXPECT_EQ(views->EnumFirstView(), ListPosition::End);
}

TEST(Views, MayChangeTheListWhileTheyAreUpdated) {
    const SceneDocument scene;
    const auto views = Query<IViewSubscribtion>(&*scene);
    const auto last = RecordingView::Of(*scene), removed = RecordingView::Of(*scene);
    TComPtr<RecordingView> added;
    // Only the document holds this one.
    RecordingView* first = RecordingView::Of(*scene).Get();
    first->onUpdate = [&](auto...) {
        views->RemoveView(first);
        views->RemoveView(removed.Get());
        added = RecordingView::Of(*scene);
    };

    scene->SetBgSize({800, 600});
    EXPECT_EQ(last->TakeHints(), "18");
    EXPECT_EQ(removed->TakeHints() + added->TakeHints(), "");
    EXPECT_EQ(scene->GetBgSize().cx, 800);
}

TEST(Views, ComeAndGoWhileAnotherThreadBroadcasts) {
    constexpr std::size_t kRounds = 2000;
    const SceneDocument scene;
    const auto views = Query<IViewSubscribtion>(&*scene);
    const auto steady = RecordingView::Of(*scene);
    std::thread compiler([&] {
        const tHintCompileProgress progress;
        for (std::size_t i = 0; i < kRounds; ++i) views->UpdateAllViews(Hint::CompileProgress, &progress, nullptr);
    });
    for (std::size_t i = 0; i < kRounds; ++i) views->RemoveView(RecordingView::Of(*scene).Get());
    compiler.join();
    EXPECT_EQ(steady->progress.size(), kRounds);
}

TEST(SceneDocument, SavesAndReopens) {
    const SceneDocument scene;
    IZDocument& document = scene.Document();
    document.SetModifiedFlag(true);
    EXPECT_FALSE(document.IsModified());
    scene.Add<tImageData>("A");
    EXPECT_TRUE(Failed(document.OnSaveDocument(std::nullopt)));
    EXPECT_EQ(scene->Serialize(ScratchPath("copy.zeml")), S_OK);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetPath(), "");

    const std::string deep = std::string(200, 'a') + "/" + std::string(200, 'b');
    const std::string path = WriteFile(ScratchPath(deep + ".d/my.demo.zeml"), "");
    ASSERT_EQ(CreateComponent<IDocManager>(CLSID_DocManager)->SaveDocument(document, path), S_OK);
    EXPECT_EQ(document.GetName(), "my.demo");
    EXPECT_FALSE(document.IsModified());

    scene.Add<tTimerData>("T");
    ASSERT_EQ(document.OnSaveDocument(std::nullopt), S_OK);
    const SceneDocument reopened(path);
    EXPECT_EQ(reopened.Text(), scene.Text());
    EXPECT_EQ(reopened.Document().GetName(), "my.demo");
    EXPECT_EQ(reopened.Document().GetPath(), path);
    EXPECT_FALSE(reopened.Document().IsModified());

    EXPECT_FALSE(scene->IsFileModified());
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::microseconds(1));
    EXPECT_TRUE(scene->IsFileModified());
    EXPECT_FALSE(scene->IsFileModified());
}

// Being told of a change once does not make it go away: until the document reads or writes the file again, the file
// holds what somebody else wrote.
TEST(SceneDocument, RemembersThatItsFileChangedUntilItReadsOrWritesIt) {
    const SceneDocument scene;
    IZDocument& document = scene.Document();
    const std::string path = ScratchPath("scene.zeml");
    ASSERT_EQ(document.OnSaveDocument(path), S_OK);
    auto changeOutside = [&, age = std::chrono::seconds()]() mutable {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + ++age);
    };
    EXPECT_FALSE(scene->IsFileChangedOutside());

    for (const auto& [action, reads] : std::initializer_list<std::pair<std::function<HRESULT()>, bool>>{
             {[&] { return document.OnSaveDocument(std::nullopt); }, false},
             {[&] { return document.OnOpenDocument(path); }, true},
         }) {
        changeOutside();
        EXPECT_TRUE(scene->IsFileModified());
        EXPECT_FALSE(scene->IsFileModified());
        EXPECT_TRUE(scene->IsFileChangedOutside());
        EXPECT_TRUE(scene->IsFileChangedOutside());
        EXPECT_TRUE(Failed(scene->CreateSceneFromFile(ScratchPath("missing.zeml"))));
        EXPECT_TRUE(Failed(document.OnOpenDocument(WriteFile(ScratchPath("broken.zeml"), "<ZEML"))));
        EXPECT_TRUE(scene->IsFileChangedOutside()) << "after what neither read nor wrote the file";
        ASSERT_EQ(action(), S_OK);
        EXPECT_FALSE(scene->IsFileChangedOutside()) << (reads ? "reloaded" : "saved");
        EXPECT_FALSE(scene->IsFileModified());
    }

    changeOutside();
    ASSERT_EQ(document.OnSaveDocument(ScratchPath("elsewhere.zeml")), S_OK);
    EXPECT_FALSE(scene->IsFileChangedOutside()) << "the document's file is another";
    ASSERT_EQ(document.OnNewDocument(), S_OK);
    EXPECT_FALSE(scene->IsFileChangedOutside());
}

// Reading finds a file under another spelling of its name, and writing would make a new one beside it.
TEST(SceneDocument, TakesTheSpellingOfTheFileItRead) {
    const struct {
        const char* file;
        const char* asked;
        const char* name;
    } rows[] = {
        {"file/Scene.zeml", "file/scene.zeml", "Scene"},
        {"Folder/scene.zeml", "folder/scene.zeml", "scene"},
        {"Both/My.Scene.zeml", "BOTH/my.scene.ZEML", "My.Scene"},
        {"Slashed/Back\\Slash.zeml", "slashed/back\\slash.zeml", "Back\\Slash"},  // a character of the name
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        const std::string file = WriteFile(ScratchPath(row.file), "");
        {
            const SceneDocument empty;
            ASSERT_EQ(empty->Serialize(file), S_OK);
        }
        const SceneDocument scene(ScratchPath(row.asked));
        EXPECT_EQ(scene.Document().GetPath(), file);
        EXPECT_EQ(scene.Document().GetName(), row.name);

        scene.Add<tImageData>("A");
        ASSERT_EQ(scene.Document().OnSaveDocument(std::nullopt), S_OK);
        EXPECT_EQ(ReadFile(file), scene.Text());
        EXPECT_FALSE(std::filesystem::exists(ScratchPath(row.asked)));

        // A new file is named as asked, in the folder that is there.
        const std::string folder(platform::FolderOf(row.asked));
        ASSERT_EQ(scene.Document().OnSaveDocument(ScratchPath(folder + "/New.zeml")), S_OK);
        const std::string written = platform::JoinPath(platform::FolderOf(file), "New.zeml");
        EXPECT_EQ(scene.Document().GetPath(), written);
        EXPECT_EQ(ReadFile(written), scene.Text());
    }
}

// Another program may write the file in the same tick of the clock as the document did, or keep its time on purpose.
TEST(SceneDocument, SeesAChangeOutsideThatKeepsTheTimeOrTheSize) {
    for (const auto& row : kTimeKeepingChanges) {
        SCOPED_TRACE(row.shape);
        const SceneDocument scene;
        scene.Add<tImageData>("A");
        const std::string path = ScratchPath("scene.zeml");
        ASSERT_EQ(scene.Document().OnSaveDocument(path), S_OK);
        const auto before = platform::StampOfFile(path).value();
        row.change(path);
        const auto after = platform::StampOfFile(path).value();
        ASSERT_EQ(after.modified, before.modified);
        if (&row == &kTimeKeepingChanges[2]) {
            ASSERT_EQ(after, before) << "only what the file holds tells";
        }

        EXPECT_TRUE(scene->IsFileModified());
        EXPECT_FALSE(scene->IsFileModified());
        EXPECT_TRUE(scene->IsFileChangedOutside());
        ASSERT_EQ(scene.Document().OnOpenDocument(path), S_OK);
        EXPECT_FALSE(scene->IsFileChangedOutside());
    }
}

// Another program may write the file at the very moment after the document wrote or read it: as the rename's notice
// reaches a watcher, or as the read ends. What it wrote is never taken for the document's, however it wrote it.
TEST(SceneDocument, SeesAChangeMadeAtOnceAfterItWritesOrReadsTheFile) {
    const std::string path = ScratchPath("scene.zeml");
    for (const auto moment : {AtOnceAfter::Moment::Renamed, AtOnceAfter::Moment::Read}) {
        for (const auto how : {OuterChange::InPlace, OuterChange::Replacing}) {
            SCOPED_TRACE(std::string(moment == AtOnceAfter::Moment::Read ? "read" : "written") +
                         (how == OuterChange::InPlace ? ", in place" : ", replaced"));
            const SceneDocument scene;
            scene.Add<tImageData>("A");
            ASSERT_EQ(scene.Document().OnSaveDocument(path), S_OK);
            const std::string ours = ReadFile(path);
            // Of the same size, so that only what the file holds may tell.
            const std::string theirs = platform::ReplaceAll(ours, R"("A")", R"("B")");
            {
                const AtOnceAfter watch(moment, path, [&] { ChangeByAnotherProgram(path, theirs, how); });
                if (moment == AtOnceAfter::Moment::Read) {
                    ASSERT_EQ(scene.Document().OnOpenDocument(path), S_OK);
                } else {
                    ASSERT_EQ(scene.Document().OnSaveDocument(std::nullopt), S_OK);
                }
                ASSERT_TRUE(watch.HasRun());
            }
            ASSERT_EQ(ReadFile(path), theirs);
            EXPECT_EQ(scene.Text(), ours) << "the document shows what it read or wrote";
            EXPECT_TRUE(scene->IsFileChangedOutside());
            ASSERT_EQ(scene.Document().OnOpenDocument(path), S_OK);
            EXPECT_EQ(scene.Text(), theirs);
            EXPECT_FALSE(scene->IsFileChangedOutside());
        }
    }
}

TEST(SceneDocument, KeepsItsWorkWhenAReloadFails) {
    const SceneDocument scene;
    scene.Add<tImageData>("A");
    const std::string text = scene.Text();
    EXPECT_TRUE(Failed(scene.Document().OnOpenDocument(WriteFile(ScratchPath("broken.zeml"), "<ZEML"))));
    EXPECT_EQ(scene.Text(), text);
    EXPECT_TRUE(scene->CanUndo());
}

TEST(SceneDocument, ForgetsCommandsOnObjectsThatAFileReplaces) {
    const SceneDocument scene;
    ASSERT_EQ(scene->Serialize(ScratchPath("empty.zeml")), S_OK);
    scene.Add<tImageData>("A");
    ASSERT_EQ(scene->CreateSceneFromFile(ScratchPath("empty.zeml")), S_OK);
    EXPECT_EQ(scene->GetObjectCount(), 0U);
    EXPECT_FALSE(scene->CanUndo());
}

TEST(SceneDocument, SurvivesAnyOrderOfInitAndDelete) {
    const SceneDocument scene;
    scene.Add<tImageData>("A");
    EXPECT_EQ(scene->InitContents(), S_OK);
    EXPECT_EQ(scene->GetObjectCount(), 0U);
    EXPECT_EQ(scene->DeleteContents(), S_OK);
    EXPECT_EQ(scene->DeleteContents(), S_OK);

    EXPECT_FALSE(scene.Document().IsModified());
    EXPECT_FALSE(scene->CanUndo());
    EXPECT_EQ(scene->Undo(), E_UNEXPECTED);
    EXPECT_EQ(RaisedCode([&] { scene->GetFirstObject(); }), E_UNEXPECTED);

    EXPECT_EQ(scene.Document().OnNewDocument(), S_OK);
    EXPECT_TRUE(scene.Add<tImageData>("B"));
}

TEST(SceneDocument, CanBeReleasedWithoutClosing) {
    const auto document = CreateComponent<IZDocument>(CLSID_DOCUMENTSCENE);
    ASSERT_EQ(document->OnNewDocument(), S_OK);
    tTimerData timer;
    EXPECT_EQ(Query<IZDocScene>(document)->AddSceneObject(timer, nullptr), S_OK);
}

TEST(SceneDocument, TakesTheHistorySizeFromTheSettingsAndPutsItBack) {
    ASSERT_EQ(GeneralSettings().Set("HistorySize", DWORD{0}), S_OK);
    {
        const SceneDocument scene;
        scene.Add<tImageData>("A");
        EXPECT_FALSE(scene->CanUndo());
        EXPECT_TRUE(scene.Document().IsModified());
        EXPECT_EQ(scene->GetHistory()->SetMaxSize(7), S_OK);
    }
    EXPECT_EQ(SceneDocument()->GetHistory()->GetMaxSize(), 7U);
}

TEST(SceneDocument, WorksWhenTheSettingsCannotBeWritten) {
    std::filesystem::remove_all(platform::UserConfigFolder());
    WriteFile(platform::UserConfigFolder(), "a file in the folder's place");
    const SceneDocument scene;
    EXPECT_EQ(scene->GetHistory()->GetMaxSize(), 60U);
    EXPECT_EQ(scene->DeleteContents(), S_OK);
    EXPECT_EQ(scene->GetHistory(), nullptr);
}

TEST(SceneDocument, AnswersQuestionsOnZOrder) {
    const SceneDocument scene;
    scene.Add<tBackgroundData>("Back");
    EXPECT_EQ(std::pair(scene->GetZOrderMin(), scene->GetZOrderMax()), std::pair(0, 0));
    const auto add = [&](LONG zOrder) {
        tImageData image;
        image.zIndex.SetLong(zOrder);
        Check(scene->AddSceneObject(image, nullptr));
        return image.object;
    };

    add(-4);
    EXPECT_EQ(std::pair(scene->GetZOrderMin(), scene->GetZOrderMax()), std::pair(-4, 0));
    scene->Undo();
    const ObjectHandle images[] = {add(7), add(3), add(7), add(5), add(7)};
    EXPECT_EQ(std::pair(scene->GetZOrderMin(), scene->GetZOrderMax()), std::pair(3, 7));
    EXPECT_EQ(scene->GetFirstObjectWithSameZOrder(images[0], 7), images[2]);
    EXPECT_EQ(scene->GetNextObjectWithSameZOrder(images[0], images[2], 7), images[4]);
    EXPECT_FALSE(scene->GetNextObjectWithSameZOrder(images[4], {}, 7));
    EXPECT_FALSE(scene->GetFirstObjectWithSameZOrder({}, 0));
}

}  // namespace
