#include <platform/FileVersion.h>
#include <platform/MappedFile.h>
#include <platform/Messages.h>
#include <platform/Paths.h>
#include <platform/Shell.h>
#include <support/Files.h>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace fs = std::filesystem;

namespace platform {
namespace {

using test::ScratchPath;

TEST(Paths, ResolvesBackSlashesAndCase) {
    const std::string picture = test::WriteFile(ScratchPath("Pictures/Sea.PNG"), "");
    const std::string twin = test::WriteFile(ScratchPath("Pictures/sea.png"), "");
    EXPECT_EQ(ResolvePath("pictures\\Sea.PNG", ScratchPath()), picture);
    EXPECT_EQ(ResolvePath("PICTURES\\sea.png", ScratchPath()), twin);
    EXPECT_EQ(ResolvePath(picture, "/elsewhere"), picture);
    EXPECT_EQ(ResolvePath("pictures\\New.png", ScratchPath()), ScratchPath("Pictures/New.png"));
}

// A scene writes its paths with either separator; in the user's own names a back-slash is a character.
TEST(Paths, TakeABackSlashInALinuxPathAsPartOfTheName) {
    EXPECT_EQ(FolderOf("/home/a\\b.zeml"), "/home");
    EXPECT_EQ(FileNameOf("/home/a\\b.zeml"), "a\\b.zeml");
    EXPECT_EQ(JoinPath("/home/a\\", "b"), "/home/a\\/b");
    EXPECT_EQ(WrittenFileNameOf("pictures\\sea.png"), "sea.png");

    const std::string file = ScratchPath("a\\b.zeml");
    ASSERT_EQ(ReplaceFile(file, AsBytes("scene")), S_OK);
    EXPECT_EQ(test::ReadFile(file), "scene");
    EXPECT_EQ(ResolvePath(file), file);
    EXPECT_FALSE(fs::exists(ScratchPath("a")));

    // Only what the scene wrote is split at its back-slashes, not the folder that the scene lies in.
    const std::string folder = ScratchPath("my\\scenes");
    const std::string picture = test::WriteFile(JoinPath(folder, "Pictures/Sea.png"), "");
    EXPECT_EQ(ResolvePath("pictures\\sea.png", folder), picture);
    EXPECT_EQ(ResolvePath("PICTURES/sea.png", folder), picture);

    // A name that the user gives is never taken for another file that its back-slashes would lead to.
    const std::string other = test::WriteFile(ScratchPath("c/d.zeml"), "");
    EXPECT_EQ(ResolveCase(ScratchPath("c\\d.zeml")), ScratchPath("c\\d.zeml"));
    EXPECT_EQ(ResolveCase(ScratchPath("A\\B.ZEML")), file);
    EXPECT_EQ(ResolveCase(ScratchPath("C/D.zeml")), other);
}

TEST(Paths, GivesUpAtTheFirstNameThatIsMissing) {
    std::string endless;
    for (int i = 0; i < 500'000; ++i) endless += "a/";
    test::WriteFile(ScratchPath("Art/b"), "");
    EXPECT_TRUE(ResolvePath("art\\" + endless + "b", ScratchPath()) == ScratchPath("Art/" + endless + "b"));
}

TEST(Files, ReadsOnlyRegularFilesWithinTheLimit) {
    Bytes content;
    ASSERT_EQ(mkfifo(ScratchPath("pipe").c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(ScratchPath("pipe"), content), E_ACCESSDENIED);
    EXPECT_EQ(ReadFile(ScratchPath("missing"), content), ToResult(SystemError::FileNotFound));
    EXPECT_EQ(ReadFile(test::WriteFile(ScratchPath("a"), "abc"), content, 2), ToResult(SystemError::FileTooLarge));
    EXPECT_EQ(ReplaceFile(ScratchPath("pipe"), {}), E_ACCESSDENIED);
}

TEST(Files, ReplacingKeepsLinksPermissionsAndNamesakes) {
    const std::string file = test::WriteFile(ScratchPath("scene"), "old");
    fs::permissions(file, fs::perms(0640));
    fs::create_symlink("scene", ScratchPath("link"));

    ASSERT_EQ(ReplaceFile(ScratchPath("link"), AsBytes("new")), S_OK);
    ASSERT_EQ(ReplaceFile(ScratchPath("SCENE"), AsBytes("other")), S_OK);

    EXPECT_EQ(test::ReadFile(file), "new");
    EXPECT_TRUE(fs::is_symlink(ScratchPath("link")));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
}

TEST(Files, AWriteThatFailsHalfWayLeavesOnlyTheOldFile) {
    const std::string file = test::WriteFile(ScratchPath("scene"), "old");
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit small{10, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const HRESULT result = ReplaceFile(file, Bytes(100));
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(result, ToResult(SystemError::FileTooLarge));
    EXPECT_EQ(test::ReadFile(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(ScratchPath()), {}), 1);
}

constexpr uid_t kNobody = 65534;

// What a replacement leaves when it is killed as it writes: here by going over the largest file size it may write.
pid_t KillAReplacementHalfWay(const std::string& file) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit small{10, RLIM_INFINITY};
        std::signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &small);
        std::ignore = ReplaceFile(file, Bytes(100));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    return child;
}

TEST(Files, AReplacementRemovesTheCopiesThatKilledOnesLeftInItsFolder) {
    const std::string file = test::WriteFile(ScratchPath("scene"), "old");
    const std::string dead = std::to_string(KillAReplacementHalfWay(file));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(ScratchPath())) left.push_back(entry.path().filename());
    ASSERT_THAT(left, testing::UnorderedElementsAre("scene", testing::StartsWith(".corvath-" + dead + "-")));
    std::erase(left, "scene");
    // Copies of that process that it had not come to, since the tests before have counted on in it too.
    const int counted = std::stoi(left.front().substr(left.front().rfind('-') + 1));
    const auto copy = [&](int after) { return ".corvath-" + dead + "-" + std::to_string(counted + after); };

    const std::string ours = ".corvath-" + std::to_string(getpid()) + "-99";
    const std::vector<std::string> kept = {
        ours,                // this process may be writing it
        ".corvath-1-3",      // a process that is there
        ".corvath-" + dead,  // not a name that a replacement gives
        ".corvath-" + dead + "-x",
        ".corvath--" + dead + "-1",
        ".corvath-0" + dead + "-1",
        ".corvath-" + dead + "--1",
        ".corvath-" + dead + "-+1",
        ".corvath-" + dead + "-01",
        "corvath-" + dead + "-1",
        "elsewhere/.corvath-" + dead + "-2",  // another folder
    };
    for (const std::string& name : kept) test::WriteFile(ScratchPath(name), "kept");
    fs::create_directory(ScratchPath(copy(1)));
    fs::create_symlink("scene", ScratchPath(copy(2)));
    test::WriteFile(ScratchPath(copy(3)), "stale");
    // Another user's, where the folder lets others write; only root can make one.
    const std::string theirs = test::WriteFile(ScratchPath(copy(4)), "theirs");
    const bool given = ::chown(theirs.c_str(), kNobody, kNobody) == 0;

    ASSERT_EQ(ReplaceFile(file, AsBytes("new")), S_OK);
    EXPECT_EQ(test::ReadFile(file), "new");
    EXPECT_FALSE(fs::exists(ScratchPath(left.front())));
    EXPECT_FALSE(fs::exists(ScratchPath(copy(3))));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(ScratchPath(name))) << name;
    EXPECT_TRUE(fs::is_directory(ScratchPath(copy(1))));
    EXPECT_TRUE(fs::is_symlink(ScratchPath(copy(2))));
    EXPECT_TRUE(fs::exists(theirs) || !given);
}

TEST(Files, AFolderWhereTheFileWasIsSaidToBeOne) {
    const std::string path = ScratchPath("scene.zeml");
    fs::create_directory(path);
    Bytes content;
    EXPECT_EQ(ReplaceFile(path, AsBytes("new")), ToResult(SystemError::IsAFolder));
    EXPECT_EQ(ReadFile(path, content), ToResult(SystemError::IsAFolder));
    // Where the system itself says so, in opening the folder to write.
    MappedFile mapping;
    EXPECT_EQ(mapping.Create(path, 1), ToResult(SystemError::IsAFolder));
    EXPECT_EQ(SystemMessage(ToResult(SystemError::IsAFolder)), "The path is a folder, not a file.");
    EXPECT_TRUE(fs::is_empty(path));
}

TEST(FileVersion, IsReadFromTheFirstWellFormedMarker) {
    const std::string file = test::WriteFile(ScratchPath("a"), "@(#)version 1.70000.0.0 @(#)version 1.2.30.4\n");
    EXPECT_EQ(ToText(ReadFileVersion(file).value()), "1.2.30.4");
    EXPECT_EQ(ReadFileVersion(test::WriteFile(ScratchPath("b"), "1.2.3.4")), std::nullopt);
    EXPECT_NE(ReadFileVersion(LibraryFolder() + "/libMordane.so"), std::nullopt);
}

TEST(Shell, HandsOverTheAddressAsOneArgument) {
    const std::string log = ScratchPath("log");
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    const std::string browser = test::WriteFile(ScratchPath("browser"), "#!/bin/sh\necho \"$#:$1\" > '" + log + "'\n");
    fs::permissions(browser, fs::perms::owner_all);

    EXPECT_EQ(OpenUrl("--option", browser), E_INVALIDARG);
    EXPECT_EQ(OpenUrl("http://h/", ScratchPath("missing")), ToResult(SystemError::FileNotFound));
    ASSERT_EQ(OpenUrl("http://h/a b\"; $(x)", browser), S_OK);

    std::string line;
    std::getline(std::ifstream(log), line);
    EXPECT_EQ(line, "1:http://h/a b\"; $(x)");
}

}  // namespace
}  // namespace platform
