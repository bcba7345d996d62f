#include <platform/FileVersion.h>
#include <platform/MappedFile.h>
#include <platform/Messages.h>
#include <platform/Paths.h>
#include <platform/Shell.h>
#include <support/Files.h>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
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
    // The base is looked for ignoring case as well, and comes back spelled as the rest.
    EXPECT_EQ(ResolvePath("sea.png", ScratchPath("pictures")), twin);
    EXPECT_EQ(ResolvePath("SEA.png", ScratchPath("Pictures//")), picture);
    EXPECT_EQ(ResolvePath("new\\", ScratchPath("Pictures/")), ScratchPath("Pictures/new/"));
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

// Into a pipe that its other side set not to wait, as some programs do to a pipe that they share, all of a stream
// that is larger than the pipe arrives.
TEST(Files, AnOutputIntoAPipeThatDoesNotWaitGetsAllOfIt) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    std::future<Bytes> arrived = std::async(std::launch::async, [reader = ends[0]] {
        Bytes bytes;
        std::uint8_t buffer[4096];
        for (ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + count);
        ::close(reader);
        return bytes;
    });
    Bytes stream(1 << 20);
    for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i * 7);
    {
        OutputFile output("/dev/fd/" + std::to_string(ends[1]));
        ASSERT_EQ(output.Open(), S_OK);
        EXPECT_EQ(output.Write(stream), S_OK);
    }
    ::close(ends[1]);
    EXPECT_EQ(arrived.get(), stream);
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

// Until the file changes, the stamp that a replacement or a read gives is that of the file that its name finds: through
// a link, for a file that is new, and under a name found in another case.
TEST(Files, AReplacementOrAReadGivesTheStampOfTheFileThatItsNameFinds) {
    test::WriteFile(ScratchPath("scene"), "old");
    fs::create_symlink("scene", ScratchPath("link"));
    for (const auto& [written, read] : {std::pair{"scene", "scene"}, {"link", "Link"}, {"new", "NEW"}}) {
        SCOPED_TRACE(written);
        FileStamp replaced;
        ASSERT_EQ(ReplaceFile(ScratchPath(written), AsBytes(written), replaced), S_OK);
        EXPECT_EQ(StampOf(ScratchPath(written)), replaced);
        EXPECT_EQ(StampOf(ScratchPath(written))->changed, replaced.changed) << "taken after the rename";
        Bytes content;
        FileStamp stamp;
        ASSERT_EQ(ReadFile(ScratchPath(read), content, kDefaultReadLimit, stamp), S_OK);
        EXPECT_EQ(AsText(content), written);
        EXPECT_EQ(stamp, replaced);
    }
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

// A rewrite within the step of the file system's clock after the last change keeps even the change time.
TEST(Files, AStampIsTrustedOnlyWhenItsChangeTimeStandsAndWasTakenAStepLater) {
    constexpr std::int64_t kSecond = 1'000'000'000;
    const FileStamp recorded{.size = 4, .modified = 100 * kSecond, .changed = 100 * kSecond, .taken = 103 * kSecond};
    const auto with = [&](std::int64_t changed, std::int64_t taken) {
        FileStamp stamp = recorded;
        stamp.changed = changed;
        stamp.taken = taken;
        return stamp;
    };
    const struct {
        const char* shape;
        FileStamp recorded, now;
        bool cannotTell;
    } rows[] = {
        {"taken three seconds after the change, the change time stands", recorded, with(100 * kSecond, 200 * kSecond),
         false},
        {"the change time moved, as putting the time back moves it", recorded, with(103 * kSecond, 200 * kSecond),
         true},
        {"taken within a second of the change", with(100 * kSecond, 100 * kSecond + kSecond / 2),
         with(100 * kSecond, 200 * kSecond), true},
        {"taken before the change, by a clock that was set back", with(100 * kSecond, 90 * kSecond),
         with(100 * kSecond, 200 * kSecond), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        ASSERT_EQ(row.now, row.recorded) << "stamps that are equal";
        EXPECT_EQ(StampsCannotTell(row.recorded, row.now), row.cannotTell);
    }

    // Right after a rewrite that puts the time back, only what the file holds tells.
    const std::string path = test::WriteFile(test::ScratchPath("stamped"), "AAAA");
    const FileStamp before = StampOfFile(path).value();
    test::RewriteKeepingStamp(path, "BBBB");
    const FileStamp after = StampOfFile(path).value();
    ASSERT_EQ(after, before);
    EXPECT_TRUE(StampsCannotTell(before, after));
}

TEST(FileVersion, IsReadFromTheFirstWellFormedMarker) {
    const struct {
        std::string content;
        std::optional<std::string> version;
    } rows[] = {
        {"@(#)version 1.70000.0.0 @(#)version 1.2.30.4\n", "1.2.30.4"},
        {"1.2.3.4", std::nullopt},
        {"", std::nullopt},
        {"@(#)version 1.2.3", std::nullopt},
        {"@(#)version 1.2.3.", std::nullopt},
        {"@(#)version .1.2.3.4", std::nullopt},
        {"@(#)version 1..3.4 @(#)version 1.2.3.4.5 @(#)version 5.6.7.8", "5.6.7.8"},
        {"@(#)version 1.2.3.65536 @(#)version 1.2.3.99999999999999999999999 @(#)version 0001.2.3.65535", "1.2.3.65535"},
        {"@(#)version 9.8.7.6", "9.8.7.6"},
        {"@(#)version 1.2.3.4x", "1.2.3.4"},
        {"@(#)version  1.2.3.4", std::nullopt},
        {"@@(#)version 1.2.3.4", "1.2.3.4"},
        {"@(#)versio@(#)version 2.0.0.1", "2.0.0.1"},
        {"@(#)version 1.2.3.@(#)version 3.4.5.6", "3.4.5.6"},
        {"@(#)VERSION 1.2.3.4", std::nullopt},
        {std::string("\0@(#)version 4.0.0.0\0@(#)version 5.0.0.0", 40), "4.0.0.0"},
    };
    for (const auto& row : rows) {
        const std::string file = test::WriteFile(ScratchPath("versioned"), row.content);
        const auto version = ReadFileVersion(file);
        EXPECT_EQ(version ? std::optional(ToText(*version)) : std::nullopt, row.version) << row.content;
    }
    EXPECT_EQ(ReadFileVersion(ScratchPath("missing")), std::nullopt);
    EXPECT_EQ(ReadFileVersion(ScratchPath()), std::nullopt);
    EXPECT_NE(ReadFileVersion(LibraryFolder() + "/libMordane.so"), std::nullopt);
}

// However the file is read, a marker or a version that lies across the end of a piece of it is found alike, also
// behind a marker cut off there, and far into a large file.
TEST(FileVersion, IsFoundAcrossThePiecesOfTheFile) {
    for (const std::size_t end : {std::size_t{4} << 10, std::size_t{64} << 10, std::size_t{1} << 20}) {
        for (const std::size_t before : {1, 5, 12, 13, 16, 20}) {
            const std::string filler(end - before, 'x');
            const std::string cut = filler.substr(0, filler.size() - 6) + "@(#)ve";
            for (const std::string& start : {filler, cut}) {
                const std::string file = test::WriteFile(ScratchPath("large"), start + "@(#)version 12.345.6.7890 end");
                const auto version = ReadFileVersion(file);
                EXPECT_EQ(version ? ToText(*version) : "none", "12.345.6.7890") << end << " - " << before;
            }
        }
    }
    const std::string late = test::WriteFile(ScratchPath("late"), std::string(5 << 20, '@') + "(#)version 3.2.1.0");
    EXPECT_EQ(ToText(ReadFileVersion(late).value()), "3.2.1.0");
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

// A program that fails soon after it starts is reported with the first lines of its error output, which still reaches
// ours. One that ends well or late, or is killed, is not.
TEST(Shell, AProgramThatFailsAtOnceIsReportedWithItsCodeAndFirstErrors) {
    using namespace std::chrono_literals;
    const struct {
        const char* script;
        std::chrono::milliseconds watch;
        std::optional<int> code;
        const char* errors;
    } rows[] = {
        {"printf 'cannot open display\\n2\\n3\\n4\\n5\\n6\\n' >&2; exit 3", 30s, 3, "cannot open display\n2\n3\n4\n5"},
        {"exit 4", 30s, 4, ""},
        {"printf 'no line break' >&2; exit 1", 30s, 1, "no line break"},
        {"(sleep 2; echo later >&2) & echo first >&2; exit 5", 30s, 5, "first"},
        {"echo fine >&2", 30s, std::nullopt, ""},
        {"touch \"$0.done\"; kill -9 $$", 30s, std::nullopt, ""},
        {"sleep 1; exit 3", 100ms, std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        const std::string program = test::WriteFile(
            ScratchPath("program"), std::string("#!/bin/sh\ntrap 'touch \"$0.done\"' EXIT\n") + row.script + "\n");
        const std::string done = program + ".done";
        fs::remove(done);
        fs::permissions(program, fs::perms::owner_all);
        auto reported = std::make_shared<std::promise<tEarlyFailure>>();
        testing::internal::CaptureStderr();
        ProgramWatch watch;
        ASSERT_EQ(StartWatchedProgram(
                      {program, "argument"}, row.watch,
                      [reported](tEarlyFailure failure) { reported->set_value(std::move(failure)); }, watch),
                  S_OK);
        std::future<tEarlyFailure> failure = reported->get_future();
        if (row.code) {
            ASSERT_EQ(failure.wait_for(30s), std::future_status::ready);
            const tEarlyFailure got = failure.get();
            EXPECT_EQ(got.exitCode, *row.code);
            EXPECT_EQ(got.errors, row.errors);
        } else {
            for (int wait = 0; wait < 300 && !fs::exists(done); ++wait) std::this_thread::sleep_for(10ms);
            EXPECT_EQ(failure.wait_for(300ms), std::future_status::timeout);
        }
        EXPECT_TRUE(watch.IsOver());
        const std::string forwarded = testing::internal::GetCapturedStderr();
        if (row.code == 3) {
            EXPECT_THAT(forwarded, testing::HasSubstr("5\n6\n"));
        }
    }
    ProgramWatch watch;
    EXPECT_EQ(StartWatchedProgram(
                  {ScratchPath("missing")}, 1s, [](tEarlyFailure) { ADD_FAILURE(); }, watch),
              ToResult(SystemError::FileNotFound));
}

// Whoever watches may go before the program fails, and what the report would reach with it: once the watch has gone,
// nothing is told.
TEST(Shell, AProgramThatFailsAfterItsWatchHasGoneIsNotReported) {
    using namespace std::chrono_literals;
    const std::string program =
        test::WriteFile(ScratchPath("program"), "#!/bin/sh\nsleep 0.3\necho failed >&2\ntouch \"$0.done\"\nexit 3\n");
    fs::permissions(program, fs::perms::owner_all);
    fs::remove(program + ".done");
    std::atomic<bool> told = false;
    {
        ProgramWatch watch;
        ASSERT_EQ(StartWatchedProgram(
                      {program}, 30s, [&told](tEarlyFailure) { told = true; }, watch),
                  S_OK);
        EXPECT_FALSE(watch.IsOver());
    }
    for (int wait = 0; wait < 300 && !fs::exists(program + ".done"); ++wait) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(told);
}

// Passing a program's errors on to our own error output, which nobody reads any more, must not end us.
TEST(Shell, AProgramsErrorsGoNowhereWhenNobodyReadsOurs) {
    const std::string program = test::WriteFile(ScratchPath("program"), "#!/bin/sh\necho lost >&2\nexit 3\n");
    fs::permissions(program, fs::perms::owner_all);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int ours = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    auto reported = std::make_shared<std::promise<tEarlyFailure>>();
    ProgramWatch watch;
    const HRESULT started = StartWatchedProgram(
        {program}, std::chrono::seconds(30),
        [reported](tEarlyFailure failure) { reported->set_value(std::move(failure)); }, watch);
    const auto status = reported->get_future().wait_for(std::chrono::seconds(30));
    ::dup2(ours, STDERR_FILENO);
    ::close(ours);
    ASSERT_EQ(started, S_OK);
    EXPECT_EQ(status, std::future_status::ready);
}

}  // namespace
}  // namespace platform
