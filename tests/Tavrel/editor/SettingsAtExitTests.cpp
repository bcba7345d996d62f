// The settings are written as the editor ends, and whatever keeps them from their file is shown. The editor runs in a
// process of its own, as a user whom the folder's mode stops; root is stopped by none, so root runs it as nobody.

#include <platform/Files.h>
#include <support/Files.h>
#include <support/Processes.h>

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;

constexpr uid_t kNobody = 65534;

struct tRefusal {
    const char* shape;
    std::function<void(const std::string& folder)> refuse;
    const char* reason;
};

const tRefusal kRefusals[] = {
    {"a read-only folder with its file",
     [](const std::string& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
     "Access is denied."},
    {"an empty read-only folder",
     [](const std::string& folder) {
         for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry);
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
     },
     "Access is denied."},
    {"a folder that is a file",
     [](const std::string& folder) {
         fs::remove_all(folder);
         WriteFile(folder, "not a folder");
     },
     "A folder on the path is a file."},
};

// The user's folders are all in `home`, which the user owns.
class EditorRun {
public:
    EditorRun() {
        fs::permissions(m_home.Path(), fs::perms::owner_all);
        for (const char* folder : {"config", "data", "cache", "runtime"}) fs::create_directory(m_home / folder);
        fs::permissions(m_home / "runtime", fs::perms::owner_all);
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(m_home.Path())) Own(entry.path());
            Own(m_home.Path());
        }
    }

    ~EditorRun() {
        std::error_code ignored;
        if (fs::is_directory(Folder())) fs::permissions(Folder(), fs::perms::owner_all, ignored);
    }

    std::string Folder() const { return m_home / "config/corvath"; }
    std::string File() const { return Folder() + "/registry.json"; }

    ProcessOutcome Quit(int run, const std::string& change = {}) const {
        std::vector<std::string> command;
        if (geteuid() == 0) {
            command = {"setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                       "--clear-groups", "--"};
        }
        command.insert(command.end(), {"env", "HOME=" + m_home.Path(), "XDG_CONFIG_HOME=" + (m_home / "config"),
                                       "XDG_DATA_HOME=" + (m_home / "data"), "XDG_CACHE_HOME=" + (m_home / "cache"),
                                       "XDG_RUNTIME_DIR=" + (m_home / "runtime"), "TMPDIR=" + (m_home / "cache"),
                                       QUIT_WITH_SETTINGS, std::to_string(run), change});
        return RunProcess(command);
    }

private:
    static void Own(const fs::path& path) {
        if (::lchown(path.c_str(), kNobody, kNobody) != 0) throw std::system_error(errno, std::generic_category());
    }

    platform::TemporaryFolder m_home;
};

// The frame's place, a setting and a confirmation's choice are each written by a part of their own.
TEST(SettingsAtExit, WhatKeepsThemFromTheirFileIsShownWithItsPathAndReason) {
    for (const tRefusal& refusal : kRefusals) {
        for (const char* change : {"frame", "setting", "choice"}) {
            SCOPED_TRACE(std::string(refusal.shape) + ", " + change + " changed");
            const EditorRun editor;
            const ProcessOutcome first = editor.Quit(1);
            ASSERT_EQ(first.exitCode, 0) << first.errors;
            EXPECT_THAT(first.output, IsEmpty());
            ASSERT_TRUE(fs::exists(editor.File())) << "the first run saves its settings";

            refusal.refuse(editor.Folder());
            const std::string before = fs::exists(editor.File()) ? ReadFile(editor.File()) : "";
            const ProcessOutcome second = editor.Quit(2, change);
            EXPECT_EQ(second.exitCode, 0) << second.errors;
            EXPECT_EQ(second.output,
                      "The settings could not be saved in \"" + editor.File() + "\".\r\n\r\n" + refusal.reason + "\n")
                << "once";
            EXPECT_EQ(fs::exists(editor.File()) ? ReadFile(editor.File()) : "", before);
        }
    }
}

// Told as the editor starts, with where the damaged file is now: set aside where the folder can be written, else where
// it was. What cannot be saved there is told at the end, as ever.
TEST(SettingsAtExit, DamagedSettingsAreToldAtTheStartWhereverTheFileStays) {
    const std::string damaged = R"({"keys": {"HKEY_CURRENT_USER": )";
    const std::string unread = "Your settings could not be read, and Corvath has started with its own. ";
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only folder" : "a folder that can be written");
        const EditorRun editor;
        ASSERT_EQ(editor.Quit(1).exitCode, 0);
        std::ofstream(editor.File(), std::ios::trunc) << damaged;  // the file stays the user's
        if (readOnly) fs::permissions(editor.Folder(), fs::perms::owner_read | fs::perms::owner_exec);

        const ProcessOutcome second = editor.Quit(2, "setting");
        EXPECT_EQ(second.exitCode, 0) << second.errors;
        if (readOnly) {
            EXPECT_EQ(second.output, unread + "The file that holds them could not be set aside, and stays as \"" +
                                         editor.File() + "\".\n" + "The settings could not be saved in \"" +
                                         editor.File() + "\".\r\n\r\nAccess is denied.\n");
            EXPECT_EQ(ReadFile(editor.File()), damaged);
            EXPECT_THAT(second.errors, testing::HasSubstr("your settings are damaged and stay in " + editor.File() +
                                                          ", which cannot be set aside: Access is denied."));
        } else {
            EXPECT_EQ(second.output,
                      unread + "The file that held them has been kept as \"" + editor.File() + ".damaged\".\n");
            EXPECT_EQ(ReadFile(editor.File() + ".damaged"), damaged);
        }
        EXPECT_EQ(editor.Quit(3).output, readOnly ? second.output : "") << "once for each file, and once in a run";
    }
}

}  // namespace
}  // namespace test
