#include <Ondrix/Ondrix.h>
#include <Ondrix/SceneMessages.h>
#include <helpers/RegistryManager.h>
#include <platform/Window.h>
#include <support/media/Media.h>

#include <QAbstractItemView>
#include <QStackedWidget>
#include <sys/stat.h>

#include "AttributeFixture.h"
#include "dialogs/attributes/CustomFileDlg.h"
#include "dialogs/attributes/PicturePreview.h"

using namespace test;

namespace {

constexpr QRgb kOrange = 0xFFF08020;

using PictureDialog = AttributeFixture;

// Clicks the file's row once the folder has been listed.
void Select(QFileDialog& dialog, const QString& name) {
    auto* files = dialog.findChild<QStackedWidget*>()->currentWidget()->findChild<QAbstractItemView*>();
    QModelIndexList rows;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        rows = files->model()->match(files->model()->index(0, 0, files->rootIndex()), Qt::DisplayRole, name, 1,
                                     Qt::MatchExactly);
        return !rows.isEmpty();
    }));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(rows.front()).center());
}

std::string StoredFolder() {
    CRegistryManager registry;
    registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
    std::string folder;
    return Failed(registry.GetKeyAndValue("Path", "openimage", folder)) ? "none" : folder;
}

TEST_F(PictureDialog, APictureShrinksToTheFrameAndIsCentred) {
    const std::pair<QSize, QRect> cases[] = {
        {{300, 150}, {12, 43, 146, 73}}, {{150, 300}, {49, 6, 73, 146}}, {{100, 50}, {35, 54, 100, 50}},
        {{146, 146}, {12, 6, 146, 146}}, {{1000, 1}, {12, 79, 146, 0}},  {{0, 0}, {85, 79, 0, 0}},
    };
    for (const auto& [picture, place] : cases) EXPECT_EQ(CPicturePreview::_DefinePreviewRect(picture), place);
}

TEST_F(PictureDialog, SizesTakeTheNextUnitOnlyAboveIt) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {1024, "1024 bytes"}, {1025, "1.0 KB"}, {1 << 20, "1024.0 KB"}, {3 << 19, "1.5 MB"}, {5ULL << 30, "5.0 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(CPicturePreview::FormatFileSize(bytes), text);
}

TEST_F(PictureDialog, ShowsTheSelectedPictureAndRemembersItsFolder) {
    QImage plain(300, 150, QImage::Format_RGB32);
    plain.fill(kOrange);
    ASSERT_TRUE(plain.save(ToQString(ScratchPath("plain.png"))));
    std::string bytes = ReadFile(ScratchPath("plain.png"));
    ASSERT_LE(bytes.size(), 1536U);
    bytes.resize(1536);
    const std::string photo = WriteFile(ScratchPath("my.pics/photo.png"), bytes);
    WriteFile(ScratchPath("my.pics/photo"), bytes);
    WriteFile(ScratchPath("my.pics/broken.png"), bytes.substr(0, 40));
    WriteFile(ScratchPath("my.pics/notes.txt"), "text");
    WritePicture(ScratchPath("my.pics/line.png"), 1000, 1, {kOrange});

    CCustomFileDlg dialog(true, IDS_OPEN_IMAGE);
    dialog.setDirectory(ToQString(ScratchPath("my.pics")));
    CPicturePreview& preview = dialog.GetPreview();
    const int cancelled = RunModal(dialog, [&] {
        dialog.selectNameFilter(dialog.nameFilters().back());
        for (const char* unreadable : {"photo", "broken.png", "notes.txt"}) {
            Select(dialog, "line.png");
            EXPECT_EQ(preview.GetDetails().value(2), "1000");
            Select(dialog, unreadable);
            EXPECT_TRUE(preview.GetDetails().isEmpty()) << unreadable;
        }
        Screenshot(dialog, "picture-unknown");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(cancelled, IDCANCEL);
    EXPECT_EQ(StoredFolder(), "none");

    RunModal(dialog, [&] {
        Select(dialog, "photo.png");
        EXPECT_EQ(preview.GetDetails(), (QStringList{"1.5 KB", "PNG", "300", "150"}));
        const QImage shown = preview.grab().toImage();
        EXPECT_EQ(shown.pixel(12, 43), kOrange);
        EXPECT_EQ(shown.pixel(157, 115), kOrange);
        EXPECT_NE(shown.pixel(12, 42), kOrange);
        EXPECT_NE(shown.pixel(157, 116), kOrange);
        Screenshot(dialog, "picture");
        ChooseIn(dialog, photo);
    });
    EXPECT_EQ(StoredFolder(), ScratchPath("my.pics") + '/');

    CCustomFileDlg next(true, IDS_OPEN_IMAGE);
    next.setDirectory("/");
    RunModal(next, [&] {
        EXPECT_EQ(next.directory().path(), ToQString(ScratchPath("my.pics")));
        QTest::keyClick(&next, Qt::Key_Escape);
    });
}

TEST_F(PictureDialog, ItsEngineAndThatOfTheStageDoNotDisturbEachOther) {
    const std::string path = WritePicture(ScratchPath("a.png"), 30, 20, {kOrange});
    InitWindowClass();
    const HWND stage = platform::CreateWindow({kSceneWindowClass});
    const auto widthOnStage = [&] {
        const SCMINSERTSTRUCT image{.path = path};
        const LRESULT inserted = platform::SendMessage(stage, SCM_INSERTITEM, false, &image);
        SCMITEM item{platform::FromParam<ItemHandle>(inserted), SCIF_RECT};
        platform::SendMessage(stage, SCM_GETITEM, 0, &item);
        return item.rect.right - item.rect.left;
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(widthOnStage(), 30);
        CCustomFileDlg dialog(true, IDS_OPEN_IMAGE);
        emit dialog.currentChanged(ToQString(path));
        EXPECT_EQ(dialog.GetPreview().GetDetails().value(2), "30");
        EXPECT_EQ(widthOnStage(), 30);
    }
    platform::DestroyWindow(stage);
    UninitWindowClass();
}

TEST_F(PictureDialog, APipeIsNotOpened) {
    const std::string pipe = ScratchPath("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), S_IRWXU), 0);
    CCustomFileDlg dialog(true, IDS_OPEN_IMAGE);
    emit dialog.currentChanged(ToQString(pipe));
    EXPECT_TRUE(dialog.GetPreview().GetDetails().isEmpty());
}

}  // namespace
