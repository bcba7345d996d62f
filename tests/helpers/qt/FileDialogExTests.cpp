#include <Mordane/ModuleState.h>
#include <helpers/FileDialogEx.h>
#include <helpers/RegistryManager.h>
#include <support/Files.h>
#include <support/ui/UiTest.h>

#include <QLineEdit>

namespace {

enum : std::int32_t { kOpen = 1, kSave };

constexpr platform::TextEntry kStrings[] = {
    {kOpen, "Open scene\nOpenFile\n\nVellastrom XML files (*.zeml)|*.zeml|Pictures|*.png;*.gif|All files (*.*)|*.*||"},
    {kSave, "Save scene\nSaveFile\nzeml\nScenes|*.zeml||"},
};
const CStringTable g_strings(kStrings);

class FileDialogEx : public test::UiTest {
protected:
    static int Choose(CFileDialogEx& dialog, const std::string& path, Qt::Key key = Qt::Key_Return) {
        return test::RunModal(dialog, [&] {
            test::Screenshot(dialog, "file-dialog");
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            name->setText(ToQString(path));
            QTest::keyClick(name, key);
        });
    }

    static std::optional<std::string> Remembered(std::string_view name) {
        return (platform::RegistryKey(HKEY_CURRENT_USER, kApplicationKey) / "Path").String(name);
    }
};

TEST_F(FileDialogEx, ReopensInTheFolderOfItsLastOk) {
    const std::string scene = test::WriteFile(test::ScratchPath("work/a.zeml"), "");
    const std::string other = test::WriteFile(test::ScratchPath("other/b.zeml"), "");
    CFileDialogEx first(true, kOpen);
    EXPECT_EQ(Choose(first, scene), IDOK);
    EXPECT_EQ(first.windowTitle(), "Open scene");
    EXPECT_EQ(first.defaultSuffix(), "");
    EXPECT_THAT(first.nameFilters(), testing::ElementsAre("Vellastrom XML files (*.zeml) (*.zeml)",
                                                          "Pictures (*.png *.gif)", "All files (*.*) (*)"));
    EXPECT_EQ(Remembered("OpenFile"), test::ScratchPath("work/"));

    CFileDialogEx cancelled(true, kOpen);
    EXPECT_EQ(Choose(cancelled, other, Qt::Key_Escape), IDCANCEL);
    CFileDialogEx save(false, kSave);
    EXPECT_EQ(Choose(save, test::ScratchPath("other/new")), IDOK);
    EXPECT_EQ(save.GetPathName().toStdString(), test::ScratchPath("other/new.zeml"));

    CFileDialogEx again(true, kOpen);
    EXPECT_EQ(Choose(again, "a.zeml"), IDOK);
    EXPECT_EQ(again.GetPathName().toStdString(), scene);
}

}  // namespace
