#include <engine/BitmapReader.h>
#include <engine/FileMapping.h>
#include <engine/NetUpdater.h>
#include <engine/Package.h>
#include <platform/Module.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>
#include <platform/Transfer.h>
#include <platform/Window.h>
#include <support/Installation.h>
#include <support/LoopbackServer.h>
#include <support/TlsServer.h>
#include <support/media/Media.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "Setup.h"
#include "Steps.h"
#include "updater/Flusher.h"
#include "updater/InstallProgress.h"
#include "updater/Placement.h"
#include "updater/UpdateRecord.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using namespace test;
using namespace std::string_literals;
using namespace std::chrono_literals;
using platform::RegistryKey;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kCurrent = "[Current]\nMajor=2\nMinor=1\nErrors=TandrelleErrors.ini\n";

std::string Pack(const std::string& content, std::optional<std::uint32_t> declared = {}) {
    std::string stream(compressBound(content.size()), '\0');
    uLongf size = stream.size();
    compress(reinterpret_cast<Bytef*>(stream.data()), &size, platform::AsBytes(content).data(), content.size());
    std::string packed = "ZL";
    for (int shift = 0; shift < 32; shift += 8) packed += static_cast<char>(declared.value_or(content.size()) >> shift);
    return packed + stream.substr(0, size);
}

// As a server sends a body with "Content-Encoding: gzip".
std::string Gzip(const std::string& content) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, content.size()), '\0');
    stream.next_in = const_cast<Bytef*>(platform::AsBytes(content).data());
    stream.avail_in = content.size();
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = packed.size();
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string UserFile(const std::string& name) {
    return platform::UserDataFolder() + '/' + name;
}

// The update's record, beside the user's registry.
std::string RecordFile() {
    return platform::UserConfigFolder() + "/engine-update";
}

// Every update of a test has a temporary folder of its own, which it must leave as it found it: empty.
class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder() {
        if (const char* before = getenv("TMPDIR")) m_before = before;
        fs::create_directories(Path());
        setenv("TMPDIR", Path().c_str(), 1);
    }
    ~PrivateTemporaryFolder() {
        EXPECT_TRUE(IsEmpty()) << Path();
        if (m_before) {
            setenv("TMPDIR", m_before->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    static std::string Path() { return ScratchPath("tmp"); }
    static bool IsEmpty() { return fs::is_empty(Path()); }

private:
    std::optional<std::string> m_before;
};

class Updater : public testing::Test, public INetUpdateNotifier {
protected:
    Updater() {
        m_updater->SourcePath(ScratchPath("source/"));
        m_updater->SetNotification(this);
    }

    // Returns the size that a list gives it.
    static std::string Offer(const std::string& name, const std::string& bytes) {
        WriteFile(ScratchPath("source/" + name), bytes);
        return std::to_string(bytes.size());
    }

    bool Install(const std::string& lists) {
        Offer("install.zpk", Pack(kCurrent + lists));
        m_calls.clear();
        return m_updater->Update();
    }

    void OnConnect(std::string_view) override { m_calls.push_back("Connect"); }
    void OnDisconnect(bool succeeded, bool restart, bool reboot) override {
        Record("Disconnect", succeeded, restart, reboot);
    }
    void OnError(const IError& error) override {
        Record("Error", error.Id());
        m_errorText = error.Text();
    }
    void OnLibrariesInitiate(std::size_t count, std::uint64_t size) override { Record("Initiate", count, size); }
    void OnDownloadBegin(std::string_view name, std::uint32_t size, std::string_view text) override {
        Record("Begin", name, size, text);
        if (m_onBegin) m_onBegin(name);
    }
    void OnDownloadProgress(float percent) override { m_percent = percent; }
    void OnDownloadEnd(bool succeeded) override { Record("End", succeeded); }

    template <class... Values>
    void Record(const char* call, const Values&... values) {
        std::ostringstream line;
        line << call;
        ((line << ' ' << values), ...);
        m_calls.push_back(line.str());
    }

    const PrivateTemporaryFolder m_temporary;
    WNetUpdater m_updater;
    std::vector<std::string> m_calls;
    std::string m_errorText;
    std::atomic<float> m_percent = 0;                      // also read by test servers
    std::function<void(std::string_view name)> m_onBegin;  // what else happens as a file's download begins
};

TEST_F(Updater, AMissingComponentIsInstalledLoadedAndReturned) {
    ASSERT_EQ(EngineKey("Components\\GifReader").Delete(), S_OK);
    Set(EngineKey(), "UpdateSource", ScratchPath("source"));
    const cEngineSession session;
    const auto create = [] { const std::unique_ptr<IEngineObject> reader(WObjectProvider()->CreateObject({36, 3})); };

    const EngineError error = EngineErrorOf(create);
    EXPECT_EQ(error.id, 6);
    EXPECT_TRUE(error.fatal);
    EXPECT_THAT(error.text, StartsWith("Failed to download component :\n\tClass :     0X24\n\tComponent :      0X3\n"
                                       "Reinstall your application or contact "));

    const std::string component = kCurrent + "[Components]\n1=+tandrelle, Gif, 1, 36, 3, 0\n";
    Offer("0x24-0x3.zpk", component);
    EXPECT_EQ(EngineErrorOf(create).id, 6);
    EXPECT_FALSE(EngineErrorOf(create).fatal);

    const std::string library = ReadFile(platform::LibraryFolder() + "/libComponents.so");
    Offer("gif.z", Pack(library));
    Offer("0x24-0x3.zpk", Pack(component + "[Files]\n1=%Tandrelle%\\gif.so, gif.z, " + std::to_string(library.size()) +
                               ", GIF, Getting GIF, 1.0.0.0\n[Links]\n1=+tandrelle, BitmapReaders, GIFF, 3, G!\n"));
    EXPECT_EQ(EngineErrorOf(create).id, EngineError::kNone);
    EXPECT_TRUE(platform::IsModuleLoaded(EngineFile("gif.so")));
    EXPECT_TRUE(WBitmapReader("giff"));
    EXPECT_EQ(WDatabaseProvider()->FindRegisteredMagicBitmapReader(platform::AsBytes("G!x")), (ObjectId{36, 3}));
    EXPECT_EQ(EngineKey("BitmapReaders\\GIFF").String("Bits"), "G!");
    EXPECT_EQ(EngineKey("BitmapReaders\\GIFF").Dword("MagicSize"), 2U);
}

TEST_F(Updater, NoPackageKeepsTheEngineFromStarting) {
    Set(EngineKey("StdProceduresProviders\\1"), "ComponentID", 1U);
    ASSERT_TRUE(Install(
        "[Components]\n1=+tandrelle, AnotherNameForGif, 0, 36, 3, 0\n"
        "[Links]\n1=-tandrelle, stdproceduresproviders, 1\n2=+tandrelle, BitmapReaders, jfif, 2, \xFF\xD8\xFF"));
    EXPECT_FALSE(Install("[Components]\n1=+tandrelle, NoId, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0"));

    std::optional<cEngineSession> session;
    ASSERT_EQ(EngineErrorOf([&] { session.emplace(); }).id, EngineError::kNone);
    EXPECT_EQ(WDatabaseProvider()->FindRegisteredComponent(ObjectId{36, 3}).value().name, "AnotherNameForGif");
    EXPECT_FALSE(WDatabaseProvider()->FindRegisteredStdProceduresProvider(1));
    EXPECT_EQ(EngineKey("BitmapReaders\\jfif").String("Bits"), "\xFF\xD8\xFF");
}

// Names are matched ignoring case when the exact one is missing, so a removal can change what a later target means.
TEST_F(Updater, ARemovalUncoversNoLinkThatLeadsOutside) {
    WriteFile(ScratchPath("outside/x"), "outside");
    fs::create_directories(UserFile("System"));
    fs::create_directory_symlink(ScratchPath("outside"), UserFile("System/LINK"));
    Offer("a", "a");
    for (const std::string second : {"-%System%\\link\\x", "%System%\\link\\x, a, 1, n, t, 1"}) {
        WriteFile(UserFile("System/link"), "");
        EXPECT_FALSE(Install("[Files]\n1=-%System%\\link\n2=" + second));
        ASSERT_TRUE(fs::exists(ScratchPath("outside/x")));
        EXPECT_EQ(ReadFile(ScratchPath("outside/x")), "outside");
    }
}

// Between planning and placing, the folders on the way to a target can change: a link that turns up there is seen
// before a file is fetched through it, and before one that was fetched is placed through it.
TEST_F(Updater, ALinkPlantedWhileFilesAreFetchedIsNotFollowed) {
    fs::create_directories(UserFile("System"));
    const std::string outside = ScratchPath("outside");
    const std::string precious = WriteFile(outside + "/x", "outside");
    Offer("a", "a");
    const std::string lists =
        "[Files]\n1=%System%\\first\\x, a, 1, First, t, 1\n"
        "2=%System%\\second\\x, a, 1, Second, t, 1\n";
    const std::string before = InstallationSnapshot();
    const auto told = [](const std::string& target) {
        return "The engine cannot be updated: the way to " + UserFile(target) +
               " now leads through a link out of the folder of its path variable, which an update does not follow. The "
               "installation is left as it was.";
    };
    m_onBegin = [&](std::string_view name) {
        if (name == "First") fs::create_directory_symlink(outside, UserFile("System/second"));
    };
    EXPECT_FALSE(Install(lists));
    EXPECT_EQ(m_errorText, told("System/second/x"));
    fs::remove(UserFile("System/second"));
    EXPECT_EQ(InstallationSnapshot(), before);

    // The first file's folder, with what was fetched into it, is moved outside, and a link left in its place.
    m_onBegin = [&](std::string_view name) {
        if (name != "Second") return;
        fs::remove(precious);
        fs::rename(UserFile("System/first"), outside);
        WriteFile(precious, "outside");
        fs::create_directory_symlink(outside, UserFile("System/first"));
    };
    EXPECT_FALSE(Install(lists));
    EXPECT_EQ(m_errorText, told("System/first/x"));
    EXPECT_EQ(ReadFile(precious), "outside");
    fs::remove(UserFile("System/first"));
    EXPECT_EQ(InstallationSnapshot(), before);
}

TEST_F(Updater, OnlyNewerFilesAreFetchedUnlessForced) {
    WriteFile(EngineFile("same"), "@(#)version 1.2.0.0");
    WriteFile(EngineFile("older"), "@(#)version 1.1.9.9");
    WriteFile(UserFile("System/obsolete"), "");
    Offer("new", "new");
    ASSERT_TRUE(
        Install("[files]\n"
                "1=%tandrelle%\\same, new, 3, A, a, 1.2.0.0\n"
                "2=%Tandrelle%\\older, new, 3, B, b ; too, 1.2.0.0\n"
                "3=%Netscape%\\unresolved, new, 30, C, c, 9\n"
                "4=C:\\no\\variable, new, 40, D, d, 9\n"
                "5=-%System%\\obsolete\n"
                "7=after the gap"));
    EXPECT_THAT(m_calls, ElementsAre("Connect", "Initiate 1 3", "Begin B 3 b ; too", "End 1", "Disconnect 1 0 0"));
    EXPECT_EQ(m_percent, 100);
    EXPECT_EQ(ReadFile(EngineFile("older")), "new");
    EXPECT_NE(ReadFile(EngineFile("same")), "new");
    EXPECT_FALSE(fs::exists(UserFile("System/obsolete")));

    ASSERT_TRUE(m_updater->Reinstall());
    EXPECT_EQ(ReadFile(EngineFile("same")), "new");
}

TEST_F(Updater, Versions) {
    EXPECT_EQ(CompareVersion({1, 2, 0, 0}, {1, 1, 9, 9}), 3);
    EXPECT_EQ(CompareVersion({1, 2, 3, 4}, {1, 2, 3, 5}), -1);
    EXPECT_EQ(CompareVersion({0x80000000}, {1}), 4);
    EXPECT_EQ(GetTandVersion(), "1.0.0.0");
    EXPECT_TRUE(m_updater->CheckVersion({1, 0, 0, 0}));
    EXPECT_FALSE(m_updater->CheckVersion({1, 0, 0, 1}));
    EXPECT_TRUE(platform::ParseGuid(EngineKey().String("uid").value()));

    m_updater->SetNotification(nullptr);
    EXPECT_EQ(m_updater->GetOnlineVersion(), tFileVer{});
    Offer("install.zpk", kCurrent);
    EXPECT_EQ(m_updater->GetOnlineVersion(), (tFileVer{2, 1, 0, 0}));

    Offer("install.zpk", "[Current]\nMajor=1\nErrors=other\n[Components]\n1=-tandrelle, PngReader");
    const std::string before = InstallationSnapshot();
    EXPECT_TRUE(m_updater->Update());
    EXPECT_EQ(InstallationSnapshot(), before);

    m_updater->SourcePath(std::nullopt);
    EXPECT_EQ(m_updater->SourcePath(), "https://www.vellastrom.example/download/player/win32-x86/");
}

// Each package is refused before anything is fetched or changed, and the listener is told what in it was refused: among
// them a target with "..", a file listed twice, a remote file with '/', no version, no error-text library, and a target
// through a link out of its folder.
TEST_F(Updater, ABadPackageChangesNothing) {
    WriteFile(UserFile("System/kept"), "kept");
    WriteFile(ScratchPath("outside/x"), "outside");
    fs::create_directory_symlink(ScratchPath("outside"), UserFile("System/link"));
    fs::create_symlink(ScratchPath("outside/not yet"), UserFile("System/dangling"));
    Offer("a", "a");
    const std::string files = "[Files]\n1=-%System%\\kept\n";
    const std::string good = kCurrent + files;
    const std::string tail = ", a, 1, n, t, 1";
    const std::string mime = ", {1-2-3-0000-000000000000}, Prog, 1, 0";
    const std::string url = ScratchPath("source/install.zpk");
    const std::string damaged = "The engine cannot be updated: the package " + url +
                                " cannot be unpacked, as it is damaged, cut off, or of another length than it states. "
                                "Nothing was changed.";
    const auto entry = [](const std::string& section, const std::string& text, const std::string& has) {
        return "entry " + std::string(section == "Files" ? "2" : "1") + " of its section " + section + ", \"" + text +
               "\", has " + has;
    };
    const std::string outside = "a target that does not stay below the folder of its path variable";
    const std::string throughALink = "a target that leads through a link out of the folder of its path variable";
    const std::string registryName = "a registry name that is empty or holds a backslash or a control character";
    const std::pair<std::string, std::string> packages[] = {
        {"ZL\1", ""},
        {Pack(good).substr(0, 30), ""},
        {Pack(good).replace(20, 2, "??"), ""},
        {Pack(good, 0xFFFFFFFF), ""},
        {Pack(good, good.size() + 1), ""},
        {Pack(good, good.size() - 1), ""},
        {"[Current]\nErrors=e\n" + files, "it states no version in its section Current"},
        {"[Current]\nMajor=2\n" + files, "it names no error-text library in its section Current"},
        {"[Current]\nMajor=2\nErrors=..\\e\n" + files,
         "it names the error-text library \"..\\e\", which does not stay below the engine's folder"},
        {good + "2=-%System%\\..\\x", entry("Files", "-%System%\\..\\x", outside)},
        {good + "2=-%System%\\link\\x", entry("Files", "%System%\\link\\x", throughALink)},
        {good + "2=-%System%", entry("Files", "-%System%", outside)},
        {good + "2=%System%\\dangling" + tail, entry("Files", "%System%\\dangling", throughALink)},
        {good + "2=%System%\\link\\x" + tail, entry("Files", "%System%\\link\\x", throughALink)},
        {good + "2=%System%\\x" + tail + "\n3=%System%\\X" + tail,
         "entries 2 and 3 of its section Files name one file, " + UserFile("System/x")},
        {good + "2=%System%\\\\etc\\x" + tail, entry("Files", "%System%\\\\etc\\x" + tail, outside)},
        {good + "2=%System%C:\\x" + tail, entry("Files", "%System%C:\\x" + tail, outside)},
        {good + "2=%System%\\a\tb" + tail, entry("Files", "%System%\\a?b" + tail, outside)},
        {good + "2=%System%\\x, sub/a, 1, n, t, 1",
         entry("Files", "%System%\\x, sub/a, 1, n, t, 1", "a remote file that is not a bare file name")},
        {good + "2=%System%\\x, a, 1, n, t", entry("Files", "%System%\\x, a, 1, n, t", "too few fields")},
        {good + "2=%System%\\" + std::string(100, 'x') + ", sub/a" + tail,
         entry("Files", "%System%\\" + std::string(71, 'x') + "...", "a remote file that is not a bare file name")},
        {good + "2=..\\x.so" + tail + "\n[Components]\n1=+tandrelle, X, 2, 1, 1, 0",
         "its section Components adds the component \"X\" with the library \"..\\x.so\", which does not stay below "
         "the engine's folder"},
        {good + "[Components]\n1=+tandrelle, X, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0",
         "its section Components adds the component \"X\" with the ids that stand for none"},
        {good + "[Components]\n1=+unknown, 1",
         entry("Components", "+unknown, 1", "a kind that the section does not know")},
        {good + "[Components]\n1=-tandrelle, ", entry("Components", "-tandrelle,", registryName)},
        {good + "[Components]\n1=+tandrelle, X, 1, x, 1, 0",
         entry("Components", "+tandrelle, X, 1, x, 1, 0", "a number that is not a whole one of at most 32 bits")},
        {good + "[Links]\n1=-tandrelle, Components\\PngReader, x",
         entry("Links", "-tandrelle, Components\\PngReader, x", registryName)},
        {good + "[Links]\n1=+MIME, a/b, CLSID" + mime,
         entry("Links", "+MIME, a/b, CLSID" + mime, "an extension that is not a registry name starting with '.'")},
        {good + "[Links]\n1=+MIME, a/b, .b, {not a class}, Prog, 1, 0",
         entry("Links", "+MIME, a/b, .b, {not a class}, Prog, 1, 0", "a class id that is none")},
        {good + "[Links]\n1=-MIME,", entry("Links", "-MIME,", registryName)},
    };
    const std::string before = InstallationSnapshot();
    for (const auto& [package, refused] : packages) {
        Offer("install.zpk", package);
        m_calls.clear();
        EXPECT_FALSE(m_updater->Update()) << package;
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0")) << package;
        EXPECT_EQ(m_errorText, refused.empty() ? damaged
                                               : "The engine cannot be updated: the package " + url +
                                                     " is refused, as " + refused + ". Nothing was changed.")
            << package;
        ASSERT_EQ(InstallationSnapshot(), before) << package;
    }
    EXPECT_TRUE(Install(files + "[Links]\n1=+MIME, a/b, .b" + mime));
}

// The next start must still find everything that the update would have removed.
TEST_F(Updater, AnUpdateThatCannotPlaceAFileRemovesNothing) {
    WriteFile(EngineFile("libComponents.so"), ReadFile(platform::LibraryFolder() + "/libComponents.so"));
    fs::create_directories(UserFile("System/folder"));
    Offer("a", "a");
    const std::string before = InstallationSnapshot();
    EXPECT_FALSE(
        Install("[Files]\n1=-%Tandrelle%\\libComponents.so\n2=%Tandrelle%\\new\\a, a, 1, n, t, 1\n"
                "3=%System%\\folder, a, 1, n, t, 1\n[Components]\n1=-tandrelle, PngReader\n"
                "[Links]\n1=-tandrelle, BitmapReaders, png\n2=+tandrelle, BitmapReaders, new, 1"));
    EXPECT_EQ(InstallationSnapshot(), before);
    EXPECT_FALSE(fs::exists(EngineFile("new")));
    EXPECT_TRUE(fs::is_empty(UserFile("System/folder")));

    const cEngineSession session;
    cBitmap picture;
    cFileMapping file(WritePicture(ScratchPath("a.png"), 1, 1, {0xFF00FF00}));
    WBitmapReader("png")->Read(file, picture, 0);
    EXPECT_THAT(picture.Pixels(), ElementsAre(0xFF00FF00));
    EXPECT_TRUE(platform::IsModuleLoaded(EngineFile("libComponents.so")));
}

// A download cut off half way, a folder that cannot be made for the second file, and a plug-in that cannot be
// registered once everything is in place: each leaves the installation as it was, and asks for no restart.
TEST_F(Updater, AFailureInAnyPhaseLeavesTheInstallationAsItWas) {
    Offer("a", "a");
    const std::string packed = Pack(std::string(4000, 'x'));
    Offer("cut.z", packed.substr(0, packed.size() / 2));
    WriteFile(UserFile("System/blocker"), "a file where a folder would be");
    const std::string first = "[Files]\n1=%System%\\new\\a, a, 1, n, t, 1\n";
    const std::string removal = "[Components]\n1=-tandrelle, PngReader\n";
    const std::string before = InstallationSnapshot();
    for (const std::string& lists : {first + "2=%System%\\b, cut.z, 4000, n, t, 1\n" + removal,
                                     first + "2=%System%\\blocker\\b, a, 1, n, t, 1\n" + removal,
                                     first + removal + "2=+quilletNS, 1\n3=+quilletIE, 1\n"}) {
        EXPECT_FALSE(Install(lists)) << lists;
        EXPECT_EQ(InstallationSnapshot(), before) << lists;
        EXPECT_FALSE(m_updater->NeedRestart()) << lists;
    }
}

// An installed file with a second name, a link to it and a link to its folder, which another variable names too. Each
// of these packages names one file twice, in another spelling or through another way to the folder, and is refused
// before anything is fetched or written.
TEST_F(Updater, APackageThatNamesOneFileTwiceIsRefused) {
    WriteFile(UserFile("System/kept"), "kept");
    fs::create_hard_link(UserFile("System/kept"), UserFile("System/twin"));
    fs::create_symlink("kept", UserFile("System/alias"));
    fs::create_directory_symlink(".", UserFile("System/here"));
    fs::create_directories(UserFile("System/sub"));
    Set(RegistryKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"),
        "ActiveXCache", UserFile("System"));
    Offer("a", "a");
    Offer("b", "b");
    const std::string removal = "[Components]\n1=-tandrelle, PngReader\n";
    const auto files = [](const std::string& first, const std::string& second) {
        return "[Files]\n1=%System%\\" + first + ", a, 1, A, a, 1\n2=" + second + ", b, 1, B, b, 1\n";
    };
    const std::string packages[] = {
        files("kept", "%System%\\kept"),
        files("kept", "%System%\\KEPT"),
        files("kept", "%system%/Kept"),
        files("kept", "%System%kept"),
        files("kept", "%System%\\.\\kept"),
        files("kept", "%System%\\sub\\..\\kept"),
        files("kept", "%System%\\here\\kept"),
        files("kept", "%System%\\here\\HERE\\.\\kept"),
        files("kept", "%ActiveX%\\kept"),
        files("sub\\x", "%System%\\sub\\\\x"),
        files("sub\\x", "%System%\\sub\\x\\"),
        files("new\\x", "%System%\\NEW\\X"),
        "[Files]\n1=%System%\\kept, a, 1, A, a, 1\n2=%Tandrelle%\\c, b, 1, B, b, 1\n3=%System%\\Kept, b, 1, B, b, 1\n",
        "[Files]\n1=%System%\\kept, a, 1, A, a, 1\n" + removal + "[Files]\n2=%System%\\kept, b, 1, B, b, 1\n",
    };
    const std::string before = InstallationSnapshot();
    const std::string refused =
        "The engine cannot be updated: the package " + ScratchPath("source/install.zpk") + " is refused, as ";
    for (const std::string& package : packages) {
        EXPECT_FALSE(Install(package + removal)) << package;
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0")) << package;
        EXPECT_THAT(m_errorText, StartsWith(refused)) << package;
        // A way to the folder through ".." is refused as it is written.
        if (package.find("..") == std::string::npos) {
            EXPECT_THAT(m_errorText, HasSubstr(" of its section Files name one file, " + UserFile("System/")))
                << package;
        }
        ASSERT_EQ(InstallationSnapshot(), before) << package;
        EXPECT_TRUE(fs::equivalent(UserFile("System/kept"), UserFile("System/twin"))) << package;
        EXPECT_TRUE(fs::is_symlink(UserFile("System/alias"))) << package;
    }
    Install(packages[1] + removal);
    EXPECT_EQ(m_errorText, refused + "entries 1 and 2 of its section Files name one file, " + UserFile("System/kept") +
                               ". Nothing was changed.");
    Install(packages[std::size(packages) - 2] + removal);
    EXPECT_EQ(m_errorText, refused + "entries 1 and 3 of its section Files name one file, " + UserFile("System/kept") +
                               ". Nothing was changed.");
}

// A placement replaces a name, so a second name of a file and a link to it are targets of their own. An update that
// fails once they are all in place puts each back as it was, and so does one that removes a file and adds it again.
TEST_F(Updater, NamesThatShareAFileArePutBackOnFailure) {
    WriteFile(UserFile("System/kept"), "kept");
    fs::create_hard_link(UserFile("System/kept"), UserFile("System/twin"));
    fs::create_symlink("kept", UserFile("System/alias"));
    Offer("a", "a");
    Offer("b", "b");
    const std::string names =
        "[Files]\n1=%System%\\kept, a, 1, A, a, 1\n2=%System%\\twin, b, 1, B, b, 1\n"
        "3=%System%\\alias, b, 1, B, b, 1\n";
    const std::string again =
        "[Files]\n1=-%System%\\alias\n2=-%System%\\kept\n3=-%System%\\KEPT\n"
        "4=%System%\\kept, a, 1, A, a, 1\n5=%System%\\Alias, b, 1, B, b, 1\n";
    const std::string before = InstallationSnapshot();
    // The plug-in is no library, so its registration fails once every file is in place.
    for (const auto& [files, plugIn] : {std::pair{names, "1"}, {again, "4"}}) {
        EXPECT_FALSE(Install(files + "[Components]\n1=-tandrelle, PngReader\n2=+quilletIE, " + plugIn)) << files;
        ASSERT_EQ(InstallationSnapshot(), before) << files;
        EXPECT_TRUE(fs::equivalent(UserFile("System/kept"), UserFile("System/twin"))) << files;
        EXPECT_TRUE(fs::is_symlink(UserFile("System/alias"))) << files;
    }
    ASSERT_TRUE(Install(names));
    EXPECT_EQ(ReadFile(UserFile("System/kept")), "a");
    EXPECT_EQ(ReadFile(UserFile("System/twin")), "b");
    EXPECT_FALSE(fs::is_symlink(UserFile("System/alias")));
}

// What the package check keeps from happening: two entries staged for one file and placed in turn.
TEST(FileChanges, EveryEntryIsStagedAndPutBackOnItsOwn) {
    const std::string target = WriteFile(UserFile("System/kept"), "kept");
    const std::string before = InstallationSnapshot();
    {
        cFileChanges changes;
        const auto writing = [](std::string_view content) {
            return [content](int file, const std::string&) { return WriteAll(file, platform::AsBytes(content)); };
        };
        const auto first = changes.Stage(target, writing("a"));
        const auto second = changes.Stage(target, writing("b"));
        ASSERT_TRUE(first && second);
        EXPECT_NE(*first, *second);
        EXPECT_EQ(ReadFile(*first), "a");
        EXPECT_EQ(changes.Place(*first, target), Placed::Yes);
        EXPECT_EQ(changes.Place(*second, target), Placed::No);
        EXPECT_EQ(ReadFile(target), "a");
    }
    EXPECT_EQ(InstallationSnapshot(), before);
    {
        // The file is kept aside under a second name before the rename fails, so both names are the original.
        cFileChanges changes;
        EXPECT_EQ(changes.Place(ScratchPath("missing"), target), Placed::No);
        EXPECT_TRUE(changes.Remove(target));
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(InstallationSnapshot(), before);
}

TEST(FileChanges, AFileIsUnpackedInPlaceOrLeftAsItWas) {
    const std::string path = ScratchPath("download");
    for (const auto& [content, unpacked, after] : {
             std::tuple{Pack("content"), true, "content"s},
             {"plain"s, true, "plain"s},
             {"Z"s, true, "Z"s},
             {Pack("content", 6), false, Pack("content", 6)},
             {Pack("content").substr(0, 12), false, Pack("content").substr(0, 12)},
             {"ZL\7\0"s, false, "ZL\7\0"s},
         }) {
        WriteFile(path, content);
        EXPECT_EQ(DecompressInPlace(path), unpacked) << content;
        EXPECT_EQ(ReadFile(path), after) << content;
        EXPECT_EQ(std::distance(fs::directory_iterator(ScratchPath()), {}), 1) << content;
    }
}

// A rollback from a written-down change, for each state that a killed update, or someone else, can leave a name in.
TEST(FileChanges, ARollBackPutsBackWhatWasTakenAndOnlyThat) {
    using Step = void (*)(const tPlannedChange&);
    const Step keep = [](const tPlannedChange& change) { fs::create_hard_link(change.path, change.kept); };
    const Step stage = [](const tPlannedChange& change) { WriteFile(change.staged, "new"); };
    const Step place = [](const tPlannedChange& change) { fs::rename(change.staged, change.path); };
    const Step takeAway = [](const tPlannedChange& change) { fs::rename(change.path, change.kept); };
    const Step replace = [](const tPlannedChange& change) {
        fs::rename(WriteFile(change.path + ".x", "other"), change.path);
    };
    const struct {
        const char* state;
        bool existed;
        std::vector<Step> steps;
        std::optional<std::string> after;
    } kCases[] = {
        {"untouched", true, {}, "old"},
        {"staged", true, {stage}, "old"},
        {"kept and staged", true, {keep, stage}, "old"},
        {"placed", true, {keep, stage, place}, "old"},
        {"taken away", true, {takeAway}, "old"},
        {"replaced by another before it was kept", true, {replace, keep, stage, place}, "other"},
        {"replaced by another after the update", true, {replace}, "other"},
        {"new, placed", false, {stage, place}, std::nullopt},
        {"new, made by another while staged", false, {stage, replace}, "other"},
    };
    for (const auto& [state, existed, steps, after] : kCases) {
        const std::string path = ScratchPath("names/target");
        fs::remove_all(ScratchPath("names"));
        fs::create_directories(ScratchPath("names"));
        if (existed) WriteFile(path, "old");
        const tPlannedChange change{
            .path = path, .original = IdentityOf(path), .kept = path + ".1-1.old~", .staged = path + ".1-2.new~"};
        for (const Step step : steps) step(change);
        EXPECT_TRUE(RollBack({change})) << state;
        EXPECT_EQ(fs::exists(path) ? std::optional(ReadFile(path)) : std::nullopt, after) << state;
        EXPECT_FALSE(fs::exists(change.kept) || fs::exists(change.staged)) << state;
    }
}

// Where the process may open few files, the flushes of many stay within what it may open, and one whose name now holds
// another file fails, and is named.
TEST(Flusher, FlushesManyFilesWithinTheFilesThatTheProcessMayOpen) {
    std::vector<std::pair<std::string, FileId>> files;
    for (int number = 0; number < 1000; ++number) {
        const std::string path = WriteFile(ScratchPath("flushed/" + std::to_string(number)), "x");
        files.emplace_back(path, *IdentityOf(path));
    }
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 64;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
        cFlusher flusher;
        for (const auto& [path, file] : files) {
            const int written = open(path.c_str(), O_WRONLY | O_CLOEXEC);
            flusher.WriteAhead(written);
            close(written);
            flusher.AddFile(path, file);
        }
        flusher.AddFolder(ScratchPath("flushed"));
        const bool allFlushed = flusher.Wait();
        flusher.AddFile(files[0].first, files[1].second);
        std::string failed;
        const bool otherRefused = !flusher.Wait(&failed) && failed == files[0].first && flusher.Wait();
        _exit(allFlushed && otherRefused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::remove_all(ScratchPath("flushed"));
}

TEST_F(Updater, OnlySecureOrLocalSourcesAreAsked) {
    Offer("install.zpk", kCurrent);
    std::atomic<int> requests = 0;
    LoopbackServer server;
    server.set_mount_point("/", ScratchPath("source"));
    server.set_file_request_handler([&](const auto&, auto&) { ++requests; });
    server.Start();
    const std::string noTls = platform::ReplaceAll(server.Url("/"), "http:", "https:");
    for (const std::string& source : {server.Url("/"), noTls, "file://" + ScratchPath("source"), ""s}) {
        m_updater->SourcePath(source);
        EXPECT_FALSE(m_updater->Update()) << source;
    }
    EXPECT_EQ(requests, 0);
}

TEST_F(Updater, InstallsOverHttpsOnlyFromTheServerThatTheCertificateNames) {
    Offer("a.z", Pack("content"));
    const std::string lists = "[Files]\n1=%Tandrelle%\\a, a.z, 7, n, t, 1\n";
    const TlsServer server(ScratchPath("source"));
    m_updater->SourcePath(server.Url("127.0.0.1"));
    EXPECT_FALSE(Install(lists));

    server.Trust();
    m_updater->SourcePath(server.Url("localhost"));
    EXPECT_FALSE(Install(lists));
    EXPECT_FALSE(fs::exists(EngineFile("a")));

    m_updater->SourcePath(server.Url("127.0.0.1"));
    ASSERT_TRUE(Install(lists)) << m_errorText;
    EXPECT_EQ(ReadFile(EngineFile("a")), "content");
    EXPECT_EQ(m_percent, 100);
}

// Forty small files and, in the middle, one too large to be fetched before its turn, from a server that takes a while
// over each request. The small ones are asked for several at once, yet the listener hears of every file in list
// order, and a file that is missing or cut off stops the update there: nothing after it is begun or placed.
TEST_F(Updater, FilesFetchedBeforeTheirTurnAreTakenInIt) {
    std::string lists = "[Files]\n";
    std::vector<std::string> order;
    for (int number = 1; number <= 41; ++number) {
        const std::string name = "f" + std::to_string(number);
        const std::string content = number == 21 ? std::string(300'000, 'L') : "content of " + name;
        lists += std::to_string(number) + "=%System%\\" + name + ", " + name + ", " + Offer(name, content) + ", " +
                 name + ", t, 1\n";
        order.push_back("Begin " + name + ' ' + std::to_string(content.size()) + " t");
        order.push_back("End 1");
    }
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostAtOnce = 0;
    std::mutex asked;
    std::vector<std::string> requests;
    const TlsServer server(ScratchPath("source"), [&](httplib::Server& routes) {
        routes.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response&) {
            const int now = ++inFlight;
            for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
            }
            std::this_thread::sleep_for(5ms);
            --inFlight;
            const std::scoped_lock lock(asked);
            requests.push_back(request.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    });
    server.Trust();
    m_updater->SourcePath(server.Url("127.0.0.1"));
    fs::create_directories(UserFile("System"));
    const std::string before = InstallationSnapshot();

    ASSERT_TRUE(Install(lists)) << m_errorText;
    // Four fetch ahead, and the large one comes in its turn.
    EXPECT_GT(mostAtOnce, 1);
    EXPECT_LE(mostAtOnce, 5);
    std::vector<std::string> expected = {"Connect", "Initiate 41 " + std::to_string(300'000 + 9 * 13 + 31 * 14)};
    expected.insert(expected.end(), order.begin(), order.end());
    expected.push_back("Disconnect 1 0 0");
    EXPECT_EQ(m_calls, expected);
    EXPECT_EQ(ReadFile(UserFile("System/f7")), "content of f7");
    EXPECT_EQ(ReadFile(UserFile("System/f21")), std::string(300'000, 'L'));

    // Missing, then cut short: a small file, and the large one.
    for (const auto& [name, cut] : {std::pair{"f9", false}, {"f21", false}, {"f30", true}, {"f21", true}}) {
        fs::remove_all(UserFile("System"));
        fs::create_directories(UserFile("System"));
        const std::string content = ReadFile(ScratchPath("source/") + name);
        if (cut) {
            WriteFile(ScratchPath("source/") + name, content.substr(0, content.size() / 2));
        } else {
            fs::remove(ScratchPath("source/") + name);
        }
        requests.clear();
        EXPECT_FALSE(Install(lists)) << name;
        const auto failed = std::find_if(m_calls.begin(), m_calls.end(), [&](const std::string& call) {
            return call.starts_with("Begin "s + name + ' ');
        });
        ASSERT_NE(failed, m_calls.end()) << name;
        EXPECT_EQ(std::vector(m_calls.begin() + 2, failed),
                  std::vector(order.begin(), order.begin() + (failed - m_calls.begin() - 2)))
            << name;
        EXPECT_THAT(std::vector(failed + 1, m_calls.end()), ElementsAre("Error 18", "Disconnect 0 0 0")) << name;
        EXPECT_THAT(m_errorText, HasSubstr(cut ? UserFile("System/") + name : server.Url("127.0.0.1") + name)) << name;
        EXPECT_EQ(InstallationSnapshot(), before) << name;
        // After a missing small file, only some of those under way beside it, and the large one only in its turn.
        if (name == "f9"s) {
            const auto after = [](const std::string& path) {
                return path.starts_with("/f") && std::stoi(path.substr(2)) > 9;
            };
            EXPECT_LT(std::count_if(requests.begin(), requests.end(), after), 16);
            EXPECT_EQ(std::count(requests.begin(), requests.end(), "/f21"), 0);
        }
        WriteFile(ScratchPath("source/") + name, content);
    }
}

// The file is listed at 20,000 bytes. It arrives with half of them and a dropped connection, no length and no
// close_notify; with a length of half; cut off before its length; in the server's encoding; or packed from half. None
// is installed and the installation stays as it was. The package itself has no length and ends with close_notify.
TEST_F(Updater, AFileThatArrivesOtherThanListedIsDamaged) {
    const std::string whole(20'000, 'w');
    const std::string half = whole.substr(10'000);
    const auto head = [](std::size_t length, const std::string& more = {}) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n" + more + "\r\n";
    };
    const std::string unsized = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    const RawTlsServer::Reply replies[] = {
        {unsized + half, false},
        {head(10'000) + half},
        {head(20'000) + half},
        {head(Gzip(whole).size(), "Content-Encoding: gzip\r\n") + Gzip(whole)},
        {head(Pack(half).size()) + Pack(half)},
        {head(Pack(half, 20'000).size()) + Pack(half, 20'000)},
        {unsized + whole + 'w'},
    };
    const std::string package = unsized + Pack(kCurrent +
                                               "[Files]\n1=%System%\\f, file, 20000, n, t, 1\n"
                                               "[Components]\n1=-tandrelle, PngReader\n");
    const std::string before = InstallationSnapshot();
    for (const RawTlsServer::Reply& reply : replies) {
        const RawTlsServer server({{"/install.zpk", {package}}, {"/file", reply}});
        m_updater->SourcePath(server.Url("/"));
        m_calls.clear();
        EXPECT_FALSE(m_updater->Update()) << reply.bytes.substr(0, 80);
        EXPECT_THAT(m_calls, testing::Contains("Error 18")) << reply.bytes.substr(0, 80);
        ASSERT_EQ(InstallationSnapshot(), before) << reply.bytes.substr(0, 80);
    }
    const RawTlsServer server({{"/install.zpk", {package}}, {"/file", {unsized + whole}}});
    m_updater->SourcePath(server.Url("/"));
    ASSERT_TRUE(m_updater->Update()) << m_errorText;
    EXPECT_TRUE(ReadFile(UserFile("System/f")) == whole);
}

// Raw replies: interim replies before the final one are passed over, for the package and for each file, whether it is
// fetched in its turn or ahead of it; a switch of protocols that nothing asked for fails the update and changes
// nothing.
TEST_F(Updater, PassesOverInterimRepliesButNotASwitchOfProtocols) {
    const std::string hints = "HTTP/1.1 103 Early Hints\r\nLink: </f2>; rel=preload\r\n\r\n";
    const std::string moreHints =
        "HTTP/1.1 103 Early Hints\r\nLink: </f3>; rel=preload\r\nLink: </f4>; rel=preload\r\n\r\n";
    const std::string switching = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\nConnection: Upgrade\r\n\r\n";
    const auto answer = [](const std::string& interim, const std::string& body) {
        return RawTlsServer::Reply{interim + "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\n\r\n" + body};
    };
    const std::map<std::string, std::string> interims = {
        {"/install.zpk", hints},
        {"/f1", "HTTP/1.1 100 Continue\r\n\r\n"},
        {"/f2", "HTTP/1.1 102 Processing\r\n\r\n" + hints},
        {"/f3", hints + moreHints + hints},
        {"/f4", "HTTP/1.1 103 Early Hints\r\nContent-Length: 4\r\nLocation: /f1\r\n\r\n"},
    };
    // The last is too large to be fetched ahead.
    std::string lists = "[Files]\n";
    std::map<std::string, std::string> contents;
    for (int number = 1; number <= 4; ++number) {
        const std::string name = "f" + std::to_string(number);
        const std::string& content = contents[name] =
            std::string(number == 4 ? 300'000 : 1000 * number, static_cast<char>('a' + number));
        lists += std::to_string(number) + "=%System%\\" + name + ", " + name + ", " + std::to_string(content.size()) +
                 ", n, t, 1\n";
    }
    const std::string package = Pack(kCurrent + lists);
    const auto serve = [&](const std::string& switched) {
        std::map<std::string, RawTlsServer::Reply> replies;
        for (const auto& [path, interim] : interims) {
            const std::string& body = path == "/install.zpk" ? package : contents.at(path.substr(1));
            replies[path] = answer(path == switched ? interim + switching : interim, body);
        }
        return replies;
    };

    const std::string before = InstallationSnapshot();
    for (const char* switched : {"/install.zpk", "/f1", "/f4"}) {
        const RawTlsServer server(serve(switched));
        m_updater->SourcePath(server.Url("/"));
        m_calls.clear();
        m_errorText.clear();
        EXPECT_FALSE(m_updater->Update()) << switched;
        if (switched == "/install.zpk"s) {
            EXPECT_THAT(m_calls, ElementsAre("Connect", "Disconnect 0 0 0"));
        } else {
            EXPECT_THAT(m_calls, testing::Contains("Error 18")) << switched;
            EXPECT_THAT(m_errorText, HasSubstr(server.Url(switched))) << switched;
        }
        ASSERT_EQ(InstallationSnapshot(), before) << switched;
    }
    const RawTlsServer server(serve(""));
    m_updater->SourcePath(server.Url("/"));
    ASSERT_TRUE(m_updater->Update()) << m_errorText;
    for (const auto& [name, content] : contents) EXPECT_TRUE(ReadFile(UserFile("System/" + name)) == content) << name;
}

// A small file is fetched ahead of its turn, but what has arrived of the one that the update waits for is told as it
// arrives: the server sends the second half of the file only once the listener has heard of the first.
TEST_F(Updater, AFileFetchedAheadShowsItsProgressWhileItArrives) {
    const std::string half(1000, 'h');
    std::atomic<bool> heardOfHalf = false;
    fs::create_directories(ScratchPath("source"));
    const TlsServer server(ScratchPath("source"), [&](httplib::Server& routes) {
        routes.Get("/slow", [&](auto&, httplib::Response& reply) {
            reply.set_content_provider(2 * half.size(), "application/octet-stream",
                                       [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                           if (offset > 0) {
                                               const auto end = std::chrono::steady_clock::now() + 10s;
                                               while (m_percent != 50 && std::chrono::steady_clock::now() < end) {
                                                   std::this_thread::sleep_for(1ms);
                                               }
                                               heardOfHalf = m_percent == 50;
                                           }
                                           return sink.write(half.data(), half.size());
                                       });
        });
    });
    server.Trust();
    m_updater->SourcePath(server.Url("127.0.0.1"));
    fs::create_directories(UserFile("System"));
    ASSERT_TRUE(Install("[Files]\n1=%System%\\f, slow, 2000, n, t, 1\n")) << m_errorText;
    EXPECT_TRUE(heardOfHalf);
    EXPECT_EQ(m_percent, 100);
    EXPECT_EQ(ReadFile(UserFile("System/f")), half + half);
}

// The package comes five bytes every 50 ms: well within the first span of the floor that every transfer keeps to, and
// far under one lowered to 1000 bytes a second in every 100 ms.
TEST_F(Updater, AServerThatTricklesIsGivenUpAtTheFloor) {
    const TlsServer server(ScratchPath("source"), [](httplib::Server& routes) {
        routes.Get("/install.zpk", [](auto&, auto& reply) {
            reply.set_chunked_content_provider("text/plain", [sent = std::size_t{0}](auto, auto& sink) mutable {
                std::this_thread::sleep_for(50ms);
                const std::string_view piece = std::string_view(kCurrent).substr(sent, 5);
                sent += piece.size();
                if (piece.empty()) sink.done();
                return piece.empty() || sink.write(piece.data(), piece.size());
            });
        });
    });
    server.Trust();
    m_updater->SourcePath(server.Url("127.0.0.1"));
    EXPECT_EQ(m_updater->GetOnlineVersion(), (tFileVer{2, 1, 0, 0}));

    const platform::ProgressFloor before = platform::SetProgressFloor({.bytesPerSecond = 1000, .span = 100ms});
    const platform::ScopeExit restore([&] { platform::SetProgressFloor(before); });
    EXPECT_EQ(m_updater->GetOnlineVersion(), tFileVer{});
    m_calls.clear();
    EXPECT_FALSE(m_updater->Update());
    EXPECT_THAT(m_calls, ElementsAre("Connect", "Disconnect 0 0 0"));
}

// A server that sends a file without end: first `head`, then pieces of `piece` at every `pause`. It counts what it
// sent.
struct Endless {
    std::string head;
    std::string piece;
    std::chrono::milliseconds pause{0};
    std::optional<std::size_t> declared;  // a length that it claims
};

// The file is listed at 2,000 bytes, or at 100,000 for the one at full speed, and each server sends without end: at
// full speed with no length, a trickle that keeps above the floor, a packed file whose stream only ever holds empty
// blocks, or a length of 268,435,455 and a trickle of it. Each is given up at what its list allows, or at the headers,
// and the installation stays as it was. A packed file that could not be made smaller is taken whole.
TEST_F(Updater, AFileIsFetchedNoFurtherThanItsListedSize) {
    const platform::ProgressFloor before = platform::SetProgressFloor({.bytesPerSecond = 1000, .span = 100ms});
    const platform::ScopeExit restore([&] { platform::SetProgressFloor(before); });
    std::string emptyBlocks;
    for (int block = 0; block < 10'000; ++block) emptyBlocks.append("\0\0\0\xFF\xFF", 5);
    const struct {
        Endless server;
        std::size_t listed;
        std::size_t mostSent;
    } cases[] = {
        {{"", std::string(64 << 10, 'x')}, 100'000, 16 << 20},
        {{"", std::string(200, 'x'), 20ms}, 2'000, 4'000},
        {{"ZL\xD0\x07\0\0\x78\x01"s, emptyBlocks}, 2'000, 16 << 20},
        {{"", std::string(110, 'x'), 100ms, 268'435'455}, 100'000, 1'000},
    };
    std::atomic<std::size_t> sent = 0;
    std::size_t at = 0;
    fs::create_directories(ScratchPath("source"));
    const TlsServer server(ScratchPath("source"), [&](httplib::Server& routes) {
        routes.Get("/endless", [&](auto&, httplib::Response& reply) {
            const Endless& endless = cases[at].server;
            const auto send = [&](httplib::DataSink& sink) {
                const std::string& next = sent == 0 && !endless.head.empty() ? endless.head : endless.piece;
                std::this_thread::sleep_for(endless.pause);
                if (!sink.write(next.data(), next.size())) return false;
                sent += next.size();
                return true;
            };
            if (endless.declared) {
                reply.set_content_provider(
                    *endless.declared, "application/octet-stream",
                    [=](std::size_t, std::size_t, httplib::DataSink& sink) { return send(sink); });
            } else {
                reply.set_chunked_content_provider("application/octet-stream",
                                                   [=](std::size_t, httplib::DataSink& sink) { return send(sink); });
            }
        });
    });
    server.Trust();
    m_updater->SourcePath(server.Url("127.0.0.1"));
    const std::string installed = InstallationSnapshot();
    for (at = 0; at < std::size(cases); ++at) {
        sent = 0;
        EXPECT_FALSE(Install("[Files]\n1=%System%\\f, endless, " + std::to_string(cases[at].listed) + ", n, t, 1\n"));
        EXPECT_THAT(m_calls, testing::Contains("Error 18")) << at << m_errorText;
        EXPECT_LT(sent, cases[at].mostSent) << at;
        ASSERT_EQ(InstallationSnapshot(), installed) << at;
    }

    std::string noise(100'000, '\0');
    std::mt19937 random;
    for (char& c : noise) c = static_cast<char>(random());
    Offer("noise", Pack(noise));
    ASSERT_GT(Pack(noise).size(), noise.size());
    ASSERT_TRUE(Install("[Files]\n1=%System%\\f, noise, 100000, n, t, 1\n")) << m_errorText;
    EXPECT_TRUE(ReadFile(UserFile("System/f")) == noise);

    // What follows the stream counts towards the bound of the packed form, the header and what zlib may make of the
    // listed size, from the server or a local folder alike.
    const std::string packed = Pack(noise);
    const std::size_t bound = 6 + compressBound(noise.size());
    for (const std::string& source : {server.Url("127.0.0.1"), ScratchPath("source/")}) {
        m_updater->SourcePath(source);
        for (const auto& [padding, fits] :
             {std::pair{bound - packed.size(), true}, {bound - packed.size() + 1, false}}) {
            fs::remove(UserFile("System/f"));
            Offer("noise", packed + std::string(padding, '\0'));
            EXPECT_EQ(Install("[Files]\n1=%System%\\f, noise, 100000, n, t, 1\n"), fits) << source << padding;
            EXPECT_EQ(fs::exists(UserFile("System/f")), fits) << source << padding;
        }
    }
}

TEST_F(Updater, FoldersOutsideTheUsersOwnAreNeverUsed) {
    const RegistryKey netscape(HKEY_LOCAL_MACHINE, "Software\\Netscape");
    for (const char* product : {"Netscape Navigator", "Netscape 6"}) Set(netscape / product, "CurrentVersion", "4");
    Set(netscape / "Netscape Navigator\\4\\Main", "Plugins Directory", ScratchPath("outside"));
    Set(netscape / "Netscape 6\\4\\Main", "Install Directory", UserFile("Six"));
    Offer("a", "a");
    ASSERT_TRUE(
        Install("[Files]\n1=%Netscape%\\a, a, 1, n, t, 1\n2=%netscape6%\\a, a, 1, n, t, 1\n"
                "[Components]\n1=+quilletNS, 2\n2=-quilletNS, 1"));
    EXPECT_FALSE(fs::exists(ScratchPath("outside")));
    EXPECT_TRUE(fs::exists(UserFile("SixPlugins/a")));
    EXPECT_TRUE(m_updater->NeedRestart());

    Set(RegistryKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion"), "CommonFilesDir",
        ScratchPath());
    EXPECT_FALSE(Install(""));
}

TEST_F(Updater, FailuresAreReportedAndLeaveNoDownloads) {
    const std::string first = "[Files]\n1=%System%\\first, a, 1, A, a, 1\n";
    Offer("a", "a");
    Offer("damaged", "ZL\5\0\0\0junk"s);
    for (const std::string name : {"missing", "damaged"}) {
        EXPECT_FALSE(Install(first + "2=%System%\\b, " + name + ", 2, B, b, 1"));
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Initiate 2 3", "Begin A 1 a", "End 1", "Begin B 2 b", "Error 18",
                                         "Disconnect 0 0 0"));
        // What was fetched is named where it was staged.
        EXPECT_THAT(m_errorText, HasSubstr(name == "missing"s ? name : "System/b."));
        EXPECT_FALSE(fs::exists(UserFile("System/first")));
    }
    EXPECT_FALSE(fs::exists(fs::path(m_errorText.substr(m_errorText.find('/'))).parent_path()));

    // Nothing of an update that fails stays, nor the folders made for it.
    EXPECT_FALSE(Install(first + "2=%System%\\first\\below, a, 1, B, b, 1\n[Components]\n1=+tandrelle, X, 1, 9, 9, 0"));
    EXPECT_FALSE(fs::exists(UserFile("System")));
    EXPECT_FALSE(EngineKey("Components\\X").Exists());
    EXPECT_FALSE(Install(first + "[Components]\n1=+quilletIE, 1"));
}

TEST_F(Updater, AReadOnlyRegistryFailsBeforeAnyFileIsFetched) {
    fs::remove_all(platform::UserConfigFolder());
    WriteFile(platform::UserConfigFolder(), "a file where the folder should be");
    EXPECT_FALSE(Install("[Files]\n1=%System%\\a, a, 1, A, a, 1"));
    EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0"));
    EXPECT_EQ(m_errorText,
              "The engine cannot be updated: its lock " + RecordFile() + ".lock cannot be opened as a file.");
}

TEST_F(Updater, ALoadedLibraryIsKeptAsideUntilTheNextStart) {
    const std::string library = ReadFile(FOREIGN_LIBRARY);
    WriteFile(EngineFile("used.so"), library);
    RegisterComponent("Used", {7, 1}, "used.so");
    Set(EngineKey(), "UpdateSource", ScratchPath("source"));
    Offer("new", "new");
    Offer("0x7-0x1.zpk", kCurrent + "[Files]\n1=%Tandrelle%\\used.so, new, 3, n, t, 1");
    {
        const cEngineSession session;
        EXPECT_EQ(EngineErrorOf([] { WObjectProvider()->CreateObject({7, 1}); }).id, 11);
    }
    EXPECT_EQ(ReadFile(EngineFile("used.so")), "new");
    EXPECT_TRUE(ReadFile(EngineFile("used.s~")) == library);

    // To the next process it is a file like any other.
    fs::remove(EngineFile("used.s~"));
    WriteFile(EngineFile("used.s~"), "no longer loaded");
    const cEngineSession nextStart;
    EXPECT_FALSE(fs::exists(EngineFile("used.s~")));
}

// Placing asks this of every file it replaces. A library is loaded under the name that it was loaded by, even once
// another file has taken that name, and under any name of its file; a copy is another file.
TEST_F(Updater, ALibraryIsLoadedUnderEachOfItsNamesAndACopyIsNot) {
    const std::string library = ReadFile(FOREIGN_LIBRARY);
    const std::string loaded = WriteFile(EngineFile("loaded.so"), library);
    const std::string copy = WriteFile(EngineFile("copy.so"), library);
    const std::string second = EngineFile("second.so");
    fs::create_symlink(loaded, EngineFile("link.so"));
    EXPECT_FALSE(platform::IsModuleLoaded(loaded));
    HINSTANCE module = nullptr;
    ASSERT_EQ(platform::LoadModule(loaded, module), S_OK);
    fs::create_hard_link(loaded, second);
    for (const std::string& name : {loaded, EngineFile("LOADED.SO"), EngineFile("link.so"), second}) {
        EXPECT_TRUE(platform::IsModuleLoaded(name)) << name;
    }
    EXPECT_FALSE(platform::IsModuleLoaded(copy));
    EXPECT_FALSE(platform::IsModuleLoaded(EngineFile("missing.so")));

    fs::rename(copy, loaded);
    EXPECT_TRUE(platform::IsModuleLoaded(loaded));
    EXPECT_TRUE(platform::IsModuleLoaded(second));
    EXPECT_FALSE(platform::IsModuleLoaded(EngineFile("link.so")));
}

// The name ending in '~' may still hold what an earlier update kept aside. The second file is no library, so its
// registration fails once both are in place.
TEST_F(Updater, AFailedUpdateOfALoadedLibraryKeepsEveryFile) {
    HINSTANCE module = nullptr;
    ASSERT_EQ(platform::LoadModule(WriteFile(EngineFile("used.so"), ReadFile(FOREIGN_LIBRARY)), module), S_OK);
    WriteFile(EngineFile("used.s~"), "kept by the last update");
    Offer("new", "new");
    const std::string before = InstallationSnapshot();
    EXPECT_FALSE(
        Install("[Files]\n1=%Tandrelle%\\used.so, new, 3, n, t, 1\n2=%System%\\p, new, 3, n, t, 1\n"
                "[Components]\n1=+quilletIE, 2"));
    EXPECT_EQ(InstallationSnapshot(), before);
}

TEST_F(Updater, PlugInsAndMimeTypesComeAndGo) {
    const RegistryKey classes(HKEY_CLASSES_ROOT);
    const std::string id = "{0000000A-000B-000C-0D0E-010203040506}";
    const std::string link = "[Links]\n1=+MIME, video/zrf, .zrf, {a-b-c-0d0e-010203040506}, Zrf, 3, ";
    const RegistryKey type = classes / "MIME\\Database\\Content Type\\video/zrf";
    const RegistryKey fullPage = classes / "CLSID" / id / "EnableFullPage\\.zrf";
    const std::string plugIn = Offer("p", ReadFile(FOREIGN_LIBRARY));
    ASSERT_TRUE(Install(link + "1\n2=+tandrelle, Own, a, 1\n[Files]\n1=%ActiveX%\\p.so, p, " + plugIn +
                        ", n, t, 1\n[Components]\n1=+quilletIE, 1"));
    EXPECT_TRUE((classes / "Foreign").Exists());
    EXPECT_EQ(type.String("ClsId"), id);
    EXPECT_EQ((classes / ".zrf").String(), "Zrf.3");
    EXPECT_EQ((classes / ".zrf").String("Content Type"), "video/zrf");
    EXPECT_EQ((classes / "Zrf.3\\CLSID").String(), id);
    EXPECT_TRUE(fullPage.Exists());
    ASSERT_TRUE(Install(link + "0"));
    EXPECT_FALSE(fullPage.Exists());

    Set(classes / "CLSID" / id / "ProgID", "", "Zrf.3");
    Set(classes / "MIME\\Database\\Content Type\\empty", "Extension", "");
    Set(classes / "MIME\\Database\\Content Type\\empty", "CLSID", "");
    ASSERT_TRUE(
        Install("[Files]\n1=-%ActiveX%\\p.so\n[Components]\n1=-quilletIE, 1\n2=-tandrelle, PngReader\n[Links]\n"
                "1=-MIME, video/zrf\n2=-MIME, empty\n3=-tandrelle, Own, a\n4=-tandrelle, BitmapReaders, png"));
    for (const RegistryKey& key : {classes / "Foreign", type, classes / ".zrf", classes / "Zrf.3", EngineKey("Own"),
                                   EngineKey("Components\\PngReader"), EngineKey("BitmapReaders\\png")}) {
        EXPECT_FALSE(key.Exists()) << key.Path();
    }
    EXPECT_TRUE((classes / "CLSID" / id).Exists());
    EXPECT_TRUE(EngineKey("BitmapReaders\\gif").Exists());
}

// What a plug-in wrote when it registered, and took away when it was unregistered, comes back with it. The second
// file cannot be put in place, as a folder for the third now stands there.
TEST_F(Updater, AFailedUpdateRegistersAPlugInAgain) {
    const std::string plugIn = "p, " + Offer("p", ReadFile(FOREIGN_LIBRARY)) + ", n, t, 1\n";
    ASSERT_TRUE(Install("[Files]\n1=%ActiveX%\\p.so, " + plugIn + "[Components]\n1=+quilletIE, 1"));
    const std::string before = InstallationSnapshot();
    EXPECT_FALSE(Install("[Files]\n1=-%ActiveX%\\p.so\n2=%System%\\a, " + plugIn + "3=%System%\\a\\b, " + plugIn +
                         "[Components]\n1=-quilletIE, 1"));
    EXPECT_TRUE(RegistryKey(HKEY_CLASSES_ROOT, "Foreign").Exists());
    EXPECT_EQ(InstallationSnapshot(), before);
}

// A record that no update of this installation wrote, or that was changed since, moves and removes nothing outside it,
// and restores no key of the user's own; what it names in the installation is still rolled back.
TEST_F(Updater, ARecordFromElsewhereTouchesNothingOutsideTheInstallation) {
    const std::string record = RecordFile();
    const std::string outside = ScratchPath("outside/file");
    const std::vector<std::string> outsiders = {outside, outside + ".1-1.old~", outside + ".1-2.new~",
                                                ScratchPath("outside/kept")};
    for (const std::string& name : outsiders) WriteFile(name, name);
    const std::string library = WriteFile(EngineFile("lib.so"), "lib");
    fs::create_directory_symlink(ScratchPath("outside"), EngineFile("link"));
    const std::string kept = library + ".1-3.old~";
    fs::create_hard_link(library, kept);
    const std::string staged = WriteFile(EngineFile("added.so.1-2.new~"), "staged");
    const auto change = [](const std::string& path, const std::string& kept, const std::string& staged) {
        return "change\t" + path + "\t-\t" + kept + '\t' + staged + '\n';
    };
    WriteFile(record, "update\tpending\n" + change(outside, outside + ".1-1.old~", outside + ".1-2.new~") +
                          change(EngineFile("link/file"), EngineFile("link/file.1-1.old~"), {}) +
                          change(library, ScratchPath("outside/kept"), {}) + "folder\t" + ScratchPath("outside") +
                          '\n' + change(EngineFile("added.so"), EngineFile("added.so.1-4.old~"), staged) +
                          change(library, kept, {}));
    { const cEngineSession session; }
    for (const std::string& name : outsiders) EXPECT_EQ(ReadFile(name), name);
    EXPECT_EQ(ReadFile(library), "lib");
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_FALSE(fs::exists(record));

    const RegistryKey mine(HKEY_CURRENT_USER, "Software\\Mine");
    Set(mine, "Value", "mine");
    WriteFile(record, "update\tpending\nnokey\tHKEY_CURRENT_USER\\Software\\Mine\n");
    { const cEngineSession session; }
    EXPECT_EQ(mine.String("Value"), "mine");
    EXPECT_FALSE(fs::exists(record));

    // No key lies this deep, and putting one back would go as deep into the stack.
    const std::string installed = InstallationSnapshot();
    std::string deep = "update\tpending\nkey\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Vellastrom\nsubkey\tk";
    for (int level = 0; level < 200'000; ++level) deep += "\\k";
    WriteFile(record, deep + '\n');
    { const cEngineSession session; }
    EXPECT_EQ(InstallationSnapshot(), installed);
    EXPECT_FALSE(fs::exists(record));
}

// Every file, link and folder below the folder, with what it holds or points at.
std::string TreeOf(const std::string& folder) {
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        text += entry.path().string();
        if (entry.is_symlink()) {
            text += " -> " + fs::read_symlink(entry.path()).string();
        } else {
            text += entry.is_directory() ? "/" : " = " + ReadFile(entry.path());
        }
        text += '\n';
    }
    return text;
}

// Records that no update wrote: names with "..", "." or empty steps, a NUL, a link on the way, a folder that is not
// above its change or that only shares a prefix of text, the installation's folder itself, a relative name, a change
// twice. Then what a record may be that cannot be read: damaged, too large, a link of any kind. Nothing outside the
// installation is touched, nor its folder; an unreadable record is kept aside and said to be.
TEST_F(Updater, APlantedRecordTouchesNothingOutsideTheInstallation) {
    const std::string inst = platform::UserDataFolder() + "/Common Files/Vellastrom";
    const std::string system = UserFile("System");
    const std::string outside = ScratchPath("outside");
    for (const std::string name : {"precious.txt", "precious.txt.1-1.old~", "x", "x.1-1.old~", "dir/file"}) {
        WriteFile(outside + '/' + name, name);
    }
    fs::create_directories(outside + "/empty");
    WriteFile(ScratchPath("target/t"), "t");
    fs::create_directory_symlink(ScratchPath("target"), outside + "/linkdir");
    WriteFile(inst + "2/x", "x");
    WriteFile(inst + "2/x.1-1.old~", "kept");
    fs::create_directories(inst + "2/empty");
    WriteFile(EngineFile("lib.so"), "lib");
    fs::create_directory_symlink(outside, EngineFile("out"));
    fs::create_directories(system);
    const std::string up = "/../../../../../../../../../../../../../../../..";
    const auto change = [](const std::string& path, const std::string& kept, const std::string& staged = {}) {
        return "change\t" + path + "\t-\t" + kept + '\t' + staged + '\n';
    };
    const auto folder = [](const std::string& name) { return "folder\t" + name + '\n'; };

    const std::string records[] = {
        change(outside + "/precious.txt" + up + inst + "/x", inst + "/x.1-1.old~") + folder(outside + "/precious.txt"),
        change(inst + "/x", inst + "/x.1-1.old~") + folder(inst + "/x" + up + outside + "/empty") +
            folder(inst + "/x" + up + outside + "/linkdir") + folder(inst + "/x" + up + outside + "/precious.txt"),
        change(inst + "/." + up + outside + "/x", inst + "/." + up + outside + "/x.1-1.old~"),
        change(inst + "/x", inst + "/x.1-1.old~", inst + "/x.1-2.new~" + up + outside + "/precious.txt"),
        change(inst + "//x", inst + "//x.1-1.old~") + folder(inst + "/"),
        change(inst + "/out/x", inst + "/out/x.1-1.old~", inst + "/out/x.1-2.new~") + folder(inst + "/out/empty"),
        change(inst + "/out/dir/file", inst + "/out/dir/file.1-1.old~") + folder(inst + "/out/dir"),
        change(inst + "/out", inst + "/out.1-1.old~") + folder(inst + "/out"),
        change(inst + "2/x", inst + "2/x.1-1.old~") + folder(inst + "2") + folder(inst + "2/empty"),
        change(inst + "/lib.so", inst + "/lib.so.1-1.old~") + folder(inst + "2/empty") + folder(inst),
        change(system + "/x", system + "/x.1-1.old~") + folder(system),
        change("Common Files/Vellastrom/x", "Common Files/Vellastrom/x.1-1.old~") + folder("outside"),
        change(inst + "/x%00" + up + outside + "/x", inst + "/x%00" + up + outside + "/x.1-1.old~") +
            folder(outside + "/empty%00"),
        change(inst + "/lib.so", inst + "/lib.so.1-1.old~") + change(inst + "/lib.so", inst + "/lib.so.1-1.old~") +
            folder(outside + "/empty"),
        // Undone last to first, the last change gives its name a link to the folder outside, which the others' names
        // would then lead through.
        change(inst + "/d/x", inst + "/d/x.1-1.old~") +
            change(inst + "/d/precious.txt", inst + "/d/precious.txt.1-9.old~") +
            change(inst + "/d/empty/f", inst + "/d/empty/f.1-1.old~") + folder(inst + "/d/empty") +
            change(inst + "/d", inst + "/d.1-1.old~"),
    };
    fs::create_directory_symlink(outside, inst + "/d.1-1.old~");
    const auto outsideTrees = [&] { return TreeOf(outside) + TreeOf(ScratchPath("target")) + TreeOf(inst + "2"); };
    const std::string before = outsideTrees();
    for (const std::string& record : records) {
        WriteFile(RecordFile(), "update\tpending\n" + record);
        { const cEngineSession session; }
        EXPECT_FALSE(fs::exists(RecordFile())) << record;
        EXPECT_FALSE(fs::exists(RecordFile() + ".unread")) << record;
        EXPECT_EQ(outsideTrees(), before) << record;
        EXPECT_TRUE(fs::is_directory(system) && fs::is_directory(inst)) << record;
    }
    fs::remove(inst + "/d");
    // The folder that shows whether an update may write lies beside the installation: what the user has under its name
    // or beside it is moved and removed neither by a record nor by the check, which then fails.
    const std::string probe = platform::UserDataFolder() + "/Common Files/VellaTmp";
    const std::vector<std::string> byTheProbe = {probe, probe + ".1-1.old~", probe + ".1-2.new~"};
    for (const std::string& name : byTheProbe) WriteFile(name, name);
    WriteFile(RecordFile(), "update\tpending\n" + change(probe, probe + ".1-1.old~") +
                                change(probe, probe + ".1-3.old~", probe + ".1-2.new~") + folder(probe));
    { const cEngineSession session; }
    EXPECT_FALSE(fs::exists(RecordFile()));
    Offer("install.zpk", Pack(kCurrent));
    EXPECT_FALSE(m_updater->Reinstall());
    for (const std::string& name : byTheProbe) EXPECT_EQ(ReadFile(name), name);
    EXPECT_FALSE(fs::exists(RecordFile()));
    for (const std::string& name : byTheProbe) fs::remove(name);

    // One byte over what is read back, and whole otherwise.
    std::string large = "update\tpending\nkey\tHKEY_LOCAL_MACHINE\\Software\\Big\nvalue\tv\ttext\t";
    large += std::string(kLargestRecord - large.size(), 'a') + '\n';
    const std::function<void()> unreadable[] = {
        [&] { WriteFile(RecordFile(), "update\tpending\nchange\t" + inst + "/x\n"); },
        [&] { WriteFile(RecordFile(), "update\tpending\n" + change(inst + "/x", inst + "/x.1-1.old~") + "chan"); },
        [&] { WriteFile(RecordFile(), large); },
        [&] { fs::create_symlink(outside + "/precious.txt", RecordFile()); },
        [&] { fs::create_symlink(outside + "/missing", RecordFile()); },
        [&] { fs::create_directory_symlink(outside + "/empty", RecordFile()); },
        [&] { fs::create_directories(RecordFile()); },
        [&] { ASSERT_EQ(mkfifo(RecordFile().c_str(), 0600), 0); },
    };
    const std::string keptAside = "The record of an unfinished update of the engine, " + RecordFile() +
                                  ", cannot be read. It is kept as " + RecordFile() +
                                  ".unread, and the engine's files may be partly old and partly new until an update "
                                  "replaces those that are older.";
    for (const auto& plant : unreadable) {
        plant();
        const auto planted = fs::symlink_status(RecordFile());
        Offer("install.zpk", Pack(kCurrent));
        m_calls.clear();
        EXPECT_TRUE(m_updater->Reinstall());
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Initiate 0 0", "Disconnect 1 0 0"));
        EXPECT_EQ(m_errorText, keptAside);
        EXPECT_EQ(fs::symlink_status(RecordFile() + ".unread").type(), planted.type());
        EXPECT_FALSE(fs::exists(RecordFile()));
        EXPECT_EQ(outsideTrees(), before);
        fs::remove_all(RecordFile() + ".unread");
    }
    // A folder that the registry gives with a slash at its end holds the names below it all the same, and a name of a
    // file that the update changed is its own, whatever it is a link to.
    Set(RegistryKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"),
        "ActiveXCache", UserFile("ActiveX/"));
    const std::string plugIn = WriteFile(UserFile("ActiveX/p.so"), "new");
    WriteFile(plugIn + ".1-1.old~", "old");
    const std::string alias = UserFile("ActiveX/alias");
    fs::create_symlink(outside + "/precious.txt", alias);
    fs::create_symlink(outside + "/x", alias + ".1-1.old~");
    WriteFile(RecordFile(),
              "update\tpending\n" + change(plugIn, plugIn + ".1-1.old~") + change(alias, alias + ".1-1.old~"));
    { const cEngineSession session; }
    EXPECT_EQ(ReadFile(plugIn), "old");
    EXPECT_EQ(fs::read_symlink(alias), outside + "/x");
    EXPECT_FALSE(fs::exists(fs::symlink_status(alias + ".1-1.old~")));
    EXPECT_EQ(outsideTrees(), before);

    // An engine that starts has nobody else to tell.
    WriteFile(RecordFile(), "update\tdamaged\n");
    testing::internal::CaptureStderr();
    { const cEngineSession session; }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "corvath: " + keptAside + '\n');
    EXPECT_EQ(ReadFile(RecordFile() + ".unread"), "update\tdamaged\n");
}

// The engine's list of files to remove at its next start may come from anyone who can write the registry, or from a
// record that puts the registry back: straight into the registry, under a key spelled in other letters, in the copy of
// the engine key that an update keeps, or in a copy of the machine's whole part as for plug-ins. Whatever it names, an
// engine that starts removes only names strictly inside the installation without a link on the way there, and drops
// the others from the list, saying why on the error output. A record that names the list's key itself is not read.
TEST_F(Updater, PendingRemovalsRemoveNothingOutsideTheInstallation) {
    const std::string inst = platform::UserDataFolder() + "/Common Files/Vellastrom";
    const std::string outside = ScratchPath("outside");
    for (const std::string name : {"precious.txt", "dir/file", "x"}) WriteFile(outside + '/' + name, name);
    fs::create_directories(inst);
    fs::create_directory_symlink(outside, inst + "/out");
    const std::string before = TreeOf(outside);
    const RegistryKey pending = EngineKey("PendingRemovals");
    // Names inside go, a link to a file outside among them, and so does a name whose value says something else.
    const std::vector<std::string> inside = {inst + "/lib.so.1-1.old~", inst + "/used.s~", UserFile("System/gone"),
                                             inst + "/alias", inst + "/other"};
    const std::vector<std::string> refused = {
        outside + "/precious.txt",
        inst + "/out/precious.txt",
        inst + "/out/dir/file",
        inst + '/' + fs::relative(outside + "/x", inst).string(),
        fs::relative(outside + "/x", fs::current_path()).string(),
        inst,
        inst + "2/x",
        platform::UserDataFolder() + "/Common Files/x",
        inst + "//lib.so.1-1.old~",
        inst + "/./used.s~",
        inst + "/used.s~\ncorvath: told",
        "",
    };
    const auto plant = [&](const RegistryKey& list) {
        for (const std::string& name : inside) {
            if (name == inst + "/alias") {
                fs::create_symlink(outside + "/x", name);
            } else {
                WriteFile(name, "inside");
            }
        }
        for (const std::string& name : refused) Set(list, name, name);
        for (const std::string& name : inside) Set(list, name, name == inst + "/other" ? outside + "/x" : name);
    };
    // On a line of its own.
    const auto told = [&](std::string name) {
        std::ranges::replace(name, '\n', '?');
        return "corvath: A file that an update left to be removed when the engine starts, " + name +
               ", is not removed, and no longer listed: only a name inside the engine's installation is removed, "
               "without a link on the way there.\n";
    };
    std::string allTold;
    for (const std::string& name : refused) allTold += told(name);
    // The record that an update writes of those keys, left as a killed update leaves it.
    const auto leaveRecordOf = [](const RegistryKey& key) {
        const pid_t child = fork();
        if (child == 0) {
            cUpdateRecord record([](std::string_view) {});
            _exit(record.Write({}, cRegistryBackup::CopyOf({key})) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    const struct {
        const char* shape;
        std::function<void()> leave;
    } lists[] = {
        {"in the registry", [&] { plant(pending); }},
        {"under a key in other letters",
         [&] { plant(RegistryKey(HKEY_LOCAL_MACHINE, "software\\vellastrom\\tandrelle engine\\pendingremovals")); }},
        {"in a copy of the engine key",
         [&] {
             plant(pending);
             leaveRecordOf(EngineKey());
             ASSERT_EQ(pending.Delete(), S_OK);
         }},
        {"in a copy of the machine's part",
         [&] {
             plant(pending);
             leaveRecordOf(RegistryKey(HKEY_LOCAL_MACHINE));
             ASSERT_EQ(pending.Delete(), S_OK);
         }},
    };
    for (const auto& [shape, leave] : lists) {
        leave();
        testing::internal::CaptureStderr();
        { const cEngineSession session; }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), allTold) << shape;
        EXPECT_EQ(TreeOf(outside), before) << shape;
        for (const std::string& name : inside) EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << shape << name;
        EXPECT_FALSE(pending.Exists()) << shape;
        EXPECT_FALSE(fs::exists(RecordFile())) << shape;
    }

    // Only the record has the list, under its own key, which no update copies: it is kept aside unread.
    std::string record =
        "update\tpending\nkey\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Vellastrom\\Tandrelle Engine\\PendingRemovals\n";
    for (const std::string& name : refused) record += "value\t" + name + "\ttext\t" + name + '\n';
    WriteFile(RecordFile(), record);
    testing::internal::CaptureStderr();
    { const cEngineSession session; }
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(RecordFile() + ", cannot be read. It is kept as"));
    EXPECT_EQ(ReadFile(RecordFile() + ".unread"), record);
    EXPECT_FALSE(pending.Exists());
    EXPECT_EQ(TreeOf(outside), before);
}

// A record puts back only the keys that an update copies for it: the engine key and those above it, a content type's,
// an extension's, a ProgID's and a class's keys, or the machine's whole part. Any other, or a root that would have been
// missing, keeps it from being read, and it is kept aside; of those that an update copies, each is put back.
TEST_F(Updater, ARecordPutsBackOnlyKeysThatAnUpdateCopies) {
    const std::string installed = InstallationSnapshot();
    const std::string others[] = {
        "key\tHKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\nvalue\tCommonFilesDir\ttext\t/\n",
        "key\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Vellastrom\\Tandrelle Engine\\Components\nvalue\tv\ttext\tt\n",
        "nokey\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Other\n",
        "nokey\tHKEY_LOCAL_MACHINE\n",
        "nokey\tHKEY_CLASSES_ROOT\n",
        "key\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Vellastrom\\Tandrelle Engine\\\nvalue\tv\ttext\tt\n",
        "nokey\tHKEY_CLASSES_ROOT\\CLSID\\{2F3A1D63-48F4-46F5-9578-919DF7418422}\\InprocServer32\n",
        "nokey\tHKEY_CLASSES_ROOT\\MIME\\Other\n",
        "nokey\tHKEY_CLASSES_ROOT\\MIME\\Database\\Content Type\\video/zrf\\deeper\n",
        "key\tHKEY_CURRENT_USER\\Software\nvalue\tv\ttext\tt\n",
    };
    for (const std::string& keys : others) {
        WriteFile(RecordFile(), "update\tpending\n" + keys);
        testing::internal::CaptureStderr();
        { const cEngineSession session; }
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("cannot be read")) << keys;
        EXPECT_EQ(InstallationSnapshot(), installed) << keys;
        EXPECT_EQ(ReadFile(RecordFile() + ".unread"), "update\tpending\n" + keys);
        fs::remove(RecordFile() + ".unread");
    }
    const RegistryKey classes(HKEY_CLASSES_ROOT);
    for (const std::string key : {".zrf", "Zrf.3", "CLSID\\{1}", "CLSID\\{1}\\EnableFullPage",
                                  "CLSID\\{1}\\EnableFullPage\\.zrf", "MIME\\Database\\Content Type\\video/zrf"}) {
        Set(classes / key, "made", "after the copy");
        WriteFile(RecordFile(), "update\tpending\nnokey\tHKEY_CLASSES_ROOT\\" + key + '\n');
        { const cEngineSession session; }
        EXPECT_FALSE((classes / key).Exists()) << key;
        EXPECT_FALSE(fs::exists(RecordFile())) << key;
        EXPECT_FALSE(fs::exists(RecordFile() + ".unread")) << key;
    }
}

// A record that would take more than it may with the registry as it is before the first download is refused then:
// nothing but the package is fetched, and nothing is changed.
TEST_F(Updater, ARecordTooLargeIsRefusedBeforeTheFirstDownload) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Each write of the registry of some 22 MB takes long under a sanitizer; the release run holds this.
    GTEST_SKIP() << "too slow under a sanitizer";
#endif
    // '%' takes three bytes in the record.
    Set(EngineKey("Components\\Big"), "Big", std::string(kLargestRecord / 3, '%'));
    Offer("a", "a");
    std::mutex asked;
    std::vector<std::string> requests;
    const TlsServer server(ScratchPath("source"), [&](httplib::Server& routes) {
        routes.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response&) {
            const std::scoped_lock lock(asked);
            requests.push_back(request.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    });
    server.Trust();
    m_updater->SourcePath(server.Url("127.0.0.1"));
    const std::string lists = "[Files]\n1=%System%\\a, a, 1, A, a, 1\n2=%System%\\b, a, 1, B, b, 1\n";
    const std::string before = InstallationSnapshot();
    EXPECT_FALSE(Install(lists));
    EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0"));
    const std::string told =
        "The engine cannot be updated: the record of the update, " + RecordFile() + ", would take ";
    EXPECT_THAT(m_errorText, StartsWith(told));
    EXPECT_THAT(m_errorText,
                testing::EndsWith(" bytes, more than the 67108864 that can be read back. Nothing was changed."));
    EXPECT_THAT(requests, ElementsAre("/install.zpk"));
    EXPECT_EQ(InstallationSnapshot(), before);

    ASSERT_EQ(EngineKey("Components\\Big").Delete(), S_OK);
    requests.clear();
    EXPECT_TRUE(Install(lists)) << m_errorText;
    EXPECT_THAT(requests, ElementsAre("/install.zpk", "/a", "/a"));
}

// In place of the record, the copy that it is written to, or its lock: a link to a file, to a folder or to nothing.
// The record and its copy are replaced, the link itself; the lock is refused with a text that says why.
TEST_F(Updater, LinksAtTheRecordAndItsLockAreNeverFollowed) {
    const std::string outside = ScratchPath("outside");
    WriteFile(outside + "/file", "file");
    fs::create_directories(outside + "/folder");
    Offer("a", "a");
    const std::string lists = "[Files]\n1=%System%\\a, a, 1, A, a, 1\n";
    const std::string before = TreeOf(outside);
    for (const std::string target : {"/file", "/folder", "/missing"}) {
        fs::create_symlink(outside + target, RecordFile() + ".new~");
        EXPECT_TRUE(Install(lists));
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Initiate 1 1", "Begin A 1 a", "End 1", "Disconnect 1 0 0"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(RecordFile() + ".new~")));

        fs::remove(RecordFile() + ".lock");
        fs::create_symlink(outside + target, RecordFile() + ".lock");
        EXPECT_FALSE(Install(lists));
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0"));
        EXPECT_EQ(m_errorText,
                  "The engine cannot be updated: its lock " + RecordFile() +
                      ".lock is a symbolic link, which an update does not follow. Remove it and try again.");
        { const cEngineSession session; }
        fs::remove(RecordFile() + ".lock");
        EXPECT_EQ(TreeOf(outside), before);
        fs::remove(UserFile("System/a"));
    }
    const std::string unusable =
        "The engine cannot be updated: its lock " + RecordFile() + ".lock cannot be opened as a file.";
    ASSERT_EQ(mkfifo((RecordFile() + ".lock").c_str(), 0600), 0);
    EXPECT_FALSE(Install(lists));
    EXPECT_EQ(m_errorText, unusable);
    fs::remove(RecordFile() + ".lock");
    fs::create_directories(RecordFile() + ".lock");
    EXPECT_FALSE(Install(lists));
    EXPECT_EQ(m_errorText, unusable);
}

// A record whose undo, or finish, is kept from being done stays, and every update says what stands in its way until
// that is gone.
TEST_F(Updater, AnUpdateThatCannotBeRecoveredSaysWhatBlocksIt) {
    const std::string target = EngineFile("lib.so");
    const std::string kept = WriteFile(target + ".1-1.old~", "old");
    WriteFile(target + "/in/the/way", "");
    WriteFile(RecordFile(), "update\tpending\nchange\t" + target + "\t-\t" + kept + "\t\n");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(Install(""));
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0"));
        EXPECT_EQ(m_errorText, "The last update of the engine cannot be undone: " + target +
                                   " cannot be put back or taken away. Its record " + RecordFile() +
                                   " stays, and no update begins until that is mended.");
        EXPECT_TRUE(fs::exists(RecordFile()));
    }
    fs::remove_all(target);
    EXPECT_TRUE(Install(""));
    EXPECT_EQ(ReadFile(target), "old");

    const std::string staged = target + ".1-2.new~";
    WriteFile(staged + "/in/the/way", "");
    WriteFile(RecordFile(), "update\tcommitted\nchange\t" + target + "\t-\t" + kept + '\t' + staged + '\n');
    EXPECT_FALSE(Install(""));
    EXPECT_EQ(m_errorText, "The last update of the engine cannot be finished: " + staged +
                               " cannot be taken away. Its record " + RecordFile() +
                               " stays, and no update begins until that is mended.");
    fs::remove_all(staged);
    EXPECT_TRUE(Install(""));
    EXPECT_FALSE(fs::exists(RecordFile()));
}

// What else keeps an update from beginning is said once, in a text that names the record: a folder where the record is
// written first, a damaged record that cannot be moved aside, a registry that cannot be put back as it was.
TEST_F(Updater, WhatKeepsAnUpdateFromBeginningIsSaidOnce) {
    const std::string record = RecordFile();
    const struct {
        std::function<void()> plant;
        bool firstStepFails;
        std::string text;
    } cases[] = {
        {[&] { fs::create_directories(record + ".new~/in"); }, false,
         "The engine cannot be updated: its record " + record + " cannot be written."},
        {[&] { WriteFile(record, "update\tdamaged\n"); }, true,
         "The record of an unfinished update of the engine, " + record +
             ", cannot be read, nor kept aside. No update begins until it is removed."},
        {[&] { WriteFile(record, "update\tpending\nkey\tHKEY_CLASSES_ROOT\\Gone\nvalue\tv\ttext\tt\n"); }, true,
         "The last update of the engine cannot be undone: the registry cannot be written as it was. Its record " +
             record + " stays, and no update begins until that is mended."},
    };
    for (const auto& [plant, firstStepFails, text] : cases) {
        plant();
        Offer("install.zpk", Pack(kCurrent));
        m_calls.clear();
        if (firstStepFails) FailAtStep(0);
        EXPECT_FALSE(m_updater->Update()) << text;
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0")) << text;
        EXPECT_EQ(m_errorText, text);
        fs::remove_all(record + ".new~");
        EXPECT_TRUE(Install("")) << text;
        EXPECT_FALSE(fs::exists(record)) << text;
    }
}

// An update is killed while it fetches its first file, and while it fetches its last, after the others were staged.
// What it fetched is where the record names it, never in the temporary folder, and the next engine takes it away;
// an update after that installs them all.
TEST_F(Updater, DownloadsOfAKilledUpdateAreTakenAwayByTheNextEngine) {
    WriteFile(UserFile("System/a"), "old");
    // A record acts only below the folders where packages place files, so a killed update that made one leaves it.
    fs::create_directories(fs::path(EngineFile("c")).parent_path());
    const std::string half(50'000, 'h');
    std::atomic<bool> halfSent = false;
    std::atomic<bool> released = false;
    fs::create_directories(ScratchPath("source"));
    const TlsServer server(ScratchPath("source"), [&](httplib::Server& routes) {
        routes.Get("/stalls", [&](auto&, httplib::Response& reply) {
            reply.set_content_provider(2 * half.size(), "application/octet-stream",
                                       [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                           if (offset == 0 && sink.write(half.data(), half.size())) halfSent = true;
                                           while (!released) std::this_thread::sleep_for(10ms);
                                           return false;
                                       });
        });
    });
    server.Trust();
    m_updater->SourcePath(server.Url("127.0.0.1"));
    const std::string whole = Offer("whole", half + half);
    const std::string installed = InstallationSnapshot();
    const std::string record = platform::UserConfigFolder() + "/engine-update";
    const auto staged = [] {
        int count = 0;
        for (const auto& file : fs::recursive_directory_iterator(platform::UserDataFolder())) {
            count += file.path().string().ends_with(".new~");
        }
        return count;
    };
    const auto lists = [&](const std::string& first, const std::string& last) {
        return "[Files]\n1=%System%\\a, " + first + ", 100000, n, t, 1\n2=%System%\\new\\b, whole, 100000, n, t, 1\n" +
               "3=%Tandrelle%\\c, " + last + ", 100000, n, t, 1\n";
    };
    for (const auto& [first, last, stagedBefore] : {std::tuple{"stalls", "whole", 0}, {"whole", "stalls", 2}}) {
        halfSent = released = false;
        Offer("install.zpk", Pack(kCurrent + lists(first, last)));
        const pid_t child = fork();
        if (child == 0) _exit(m_updater->Update() ? 0 : 1);
        int status = 0;
        while (!halfSent && waitpid(child, &status, WNOHANG) == 0) std::this_thread::sleep_for(10ms);
        if (halfSent) {
            std::this_thread::sleep_for(100ms);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        released = true;
        ASSERT_TRUE(WIFSIGNALED(status)) << first << ' ' << status;
        EXPECT_TRUE(PrivateTemporaryFolder::IsEmpty()) << first;
        EXPECT_TRUE(fs::exists(record)) << first;
        EXPECT_EQ(staged(), stagedBefore + 1) << first;

        { const cEngineSession session; }
        EXPECT_EQ(InstallationSnapshot(), installed) << first;
        EXPECT_FALSE(fs::exists(record)) << first;
    }
    Offer("install.zpk", Pack(kCurrent + lists("whole", "whole")));
    ASSERT_TRUE(m_updater->Update()) << m_errorText;
    EXPECT_EQ(ReadFile(EngineFile("c")), half + half);
    EXPECT_EQ(staged(), 0);
}

// Two versions of an installation of many files and components, the first one installed.
class KilledUpdate : public Updater {
protected:
    static constexpr int kLibraries = 16;

    KilledUpdate() {
        Offer("install.zpk", Package("1", "5", "1-"));
        EXPECT_TRUE(m_updater->Update());
        // Names and texts that the record must keep as they are, in a key that the second version deletes.
        const RegistryKey two = EngineKey("Components\\Two");
        Set(two, "Odd\tname 100%", "line\nbreak\r\t%41 \xFF\x7F");
        Set(two, "Raw", platform::Bytes{0, '\n', 0xFF});
        Set(two / "%41 sub", "", 7U);
        Offer("install.zpk", Package("2", "1", "2-"));
        m_old = InstallationSnapshot();
        fs::create_directories(ScratchPath("old"));
        fs::copy(platform::UserDataFolder(), ScratchPath("old/data"), fs::copy_options::recursive);
        fs::copy(platform::UserConfigFolder(), ScratchPath("old/config"), fs::copy_options::recursive);
    }

    // Each version replaces every library, and the second also takes a file away, adds one in a folder of its own and
    // changes components and links.
    static std::string Package(const std::string& major, const std::string& minor, const std::string& prefix) {
        const std::string version = major + '.' + minor + ".0.0";
        const auto file = [&](int number, const std::string& target, const std::string& name) {
            const std::string content = "@(#)version " + version + ' ' + name;
            Offer(prefix + name, content);
            return std::to_string(number) + "=%Tandrelle%\\" + target + ", " + prefix + name + ", " +
                   std::to_string(content.size()) + ", n, t, " + version + '\n';
        };
        std::string lists = "[Current]\nMajor=" + major + "\nMinor=" + minor + "\nErrors=TandrelleErrors.ini\n";
        lists += "[Files]\n" + file(1, "TandrelleErrors.ini", "errors");
        for (int number = 2; number < kLibraries; ++number) {
            const std::string name = "lib" + std::to_string(number);
            lists += file(number, name + ".so", name);
        }
        if (major == "1") {
            return lists + file(kLibraries, "obsolete", "obsolete") +
                   "[Components]\n1=+tandrelle, Two, 2, 100, 2, 0\n2=+tandrelle, Three, 3, 100, 3, 0\n";
        }
        const std::string added = std::to_string(kLibraries + 1);
        return lists + std::to_string(kLibraries) + "=-%Tandrelle%\\obsolete\n" +
               file(kLibraries + 1, "extra\\new.so", "new") +
               "[Components]\n1=-tandrelle, Two\n2=+tandrelle, Three, 3, 100, 33, 1\n3=+tandrelle, New, " + added +
               ", 100, 4, 0\n[Links]\n1=-tandrelle, BitmapReaders, png\n2=+tandrelle, BitmapReaders, new, 4, N!\n"
               "3=+MIME, video/x-new, .xnew, {1-2-3-0000-000000000000}, New, 1, 0\n";
    }

    // The update's result, or nothing when it was killed before the step.
    static std::optional<bool> UpdateInAChildKilledAt(long step) {
        return InAChildKilledAt(step, [] {
            WNetUpdater updater;
            updater->SourcePath(ScratchPath("source/"));
            return updater->Update();
        });
    }

    // An engine's start-up, which recovers what an update left; nothing when it was killed before the step.
    static bool StartInAChildKilledAt(long step) {
        return InAChildKilledAt(step,
                                [] {
                                    const cEngineSession session;
                                    return true;
                                })
            .has_value();
    }

    static std::optional<bool> InAChildKilledAt(long step, bool (*run)()) {
        const pid_t child = fork();
        if (child == 0) {
            KillAtStep(step);
            _exit(run() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return std::nullopt;
    }

    // The snapshot with each key's values in order of their names: a key that is put back again after a write failed
    // gets the failed value last.
    static std::string Unordered(const std::string& snapshot) {
        std::string text;
        std::vector<std::string_view> values;
        const auto flush = [&] {
            std::ranges::sort(values);
            for (const std::string_view value : values) text += platform::Concat(value, "\n");
            values.clear();
        };
        for (const std::string_view line : platform::Split(snapshot, '\n')) {
            if (line.starts_with("HKEY_") || line.starts_with('/')) {
                flush();
                text += platform::Concat(line, "\n");
            } else {
                values.push_back(line);
            }
        }
        flush();
        return text;
    }

    void FailEachStep(const std::optional<std::string>& updated);

    // The first step at which a kill leaves the update committed.
    long FirstCommittedStep() const {
        const auto committedWhenKilledAt = [&](long step) {
            PutTheOldOneBack();
            UpdateInAChildKilledAt(step);
            return fs::exists(RecordFile()) ? ReadFile(RecordFile()).starts_with("update\tcommitted\n")
                                            : InstallationSnapshot() != m_old;
        };
        long after = 1;
        while (!committedWhenKilledAt(after)) after *= 2;
        for (long before = after / 2; before + 1 < after;) {
            const long middle = (before + after) / 2;
            (committedWhenKilledAt(middle) ? after : before) = middle;
        }
        return after;
    }

    // What the watch of flushes found in a child that ran `run`, as a crash of the system would see it.
    static std::vector<std::string> FlushBreachesOf(const std::function<void()>& run) {
        const std::string found = ScratchPath("breaches");
        const pid_t child = fork();
        if (child == 0) {
            WatchFlushes(platform::UserDataFolder(), RecordFile());
            run();
            std::string text;
            for (const std::string& breach : FlushBreaches()) text += breach + '\n';
            WriteFile(found, text);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::vector<std::string> breaches;
        const std::string text = ReadFile(found);
        for (const std::string_view line : platform::Split(text, '\n')) {
            if (!line.empty()) breaches.emplace_back(line);
        }
        fs::remove(found);
        return breaches;
    }

    // Whether the update, in a child, came to the step, which failed.
    static bool UpdateInAChildFailingAt(long step) {
        const pid_t child = fork();
        if (child == 0) {
            FailAtStep(step);
            WNetUpdater updater;
            updater->SourcePath(ScratchPath("source/"));
            std::ignore = updater->Update();
            _exit(CameToStep() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    void PutTheOldOneBack() const {
        for (const auto& [saved, folder] : {std::pair{"old/data", platform::UserDataFolder()},
                                            std::pair{"old/config", platform::UserConfigFolder()}}) {
            fs::remove_all(folder);
            fs::copy(ScratchPath(saved), folder, fs::copy_options::recursive);
        }
    }

    // Staged and kept files under the user's data folder are in the snapshot.
    static bool LeftNothingBehind() {
        if (!PrivateTemporaryFolder::IsEmpty()) return false;
        for (const auto& file : fs::directory_iterator(platform::UserConfigFolder())) {
            if (file.path().filename() == "engine-update" || file.path().string().ends_with('~')) return false;
        }
        return true;
    }

    std::string m_old;
};

// The update is killed before each of its steps in turn. Whatever comes next, an engine or an update that fails, finds
// the installation wholly old or wholly new. This updater was made before, so its update is the first to look.
TEST_F(KilledUpdate, IsRolledBackOrFinishedByWhatComesNext) {
    ASSERT_EQ(UpdateInAChildKilledAt(-1), true);
    const std::string updated = InstallationSnapshot();
    ASSERT_NE(updated, m_old);
    EXPECT_EQ(ReadFile(EngineFile("extra/new.so")), "@(#)version 2.1.0.0 new");
    EXPECT_EQ(GetTandVersion(), "2.1.0.0");
    const std::string update = ReadFile(ScratchPath("source/install.zpk"));
    const std::string failing =
        "[Current]\nMajor=3\nErrors=e\n[Files]\n1=%Tandrelle%\\lib2.so, missing, 1, n, t, 3.0.0.0\n";

    std::map<bool, int> found;  // by whether it was the old one
    std::optional<bool> ended;
    for (long step = 0; !ended; ++step) {
        PutTheOldOneBack();
        ended = UpdateInAChildKilledAt(step);
        if (step % 2 == 0) {
            const cEngineSession session;
        } else {
            Offer("install.zpk", failing);
            EXPECT_FALSE(m_updater->Update());
            Offer("install.zpk", update);
        }
        const std::string installation = InstallationSnapshot();
        ASSERT_TRUE(installation == m_old || installation == updated) << "killed before step " << step;
        ASSERT_TRUE(LeftNothingBehind()) << "killed before step " << step;
        ++found[installation == m_old];
    }
    // Each library is staged and placed before the update commits, and what it replaced is removed after.
    EXPECT_EQ(ended, true);
    EXPECT_GE(found[true], 2 * kLibraries);
    EXPECT_GE(found[false], kLibraries);
}

// Once every file is in place the update fails, as its plug-in is no library, and undoes itself, with the machine's
// whole registry; it is killed before each step of that too.
TEST_F(KilledUpdate, IsRolledBackWhenKilledAsItUndoesItself) {
    Offer("install.zpk",
          platform::ReplaceAll(Package("2", "1", "2-"), "3=+tandrelle", "4=+quilletIE, 2\n3=+tandrelle"));
    std::optional<bool> ended;
    for (long step = 0; !ended; ++step) {
        PutTheOldOneBack();
        ended = UpdateInAChildKilledAt(step);
        { const cEngineSession session; }
        ASSERT_EQ(InstallationSnapshot(), m_old) << "killed before step " << step;
        ASSERT_TRUE(LeftNothingBehind()) << "killed before step " << step;
    }
    EXPECT_EQ(ended, false);
}

// Each step of the update fails in turn, as a disk's error would have it. What the update cannot undo or finish itself,
// the next engine does: the installation is wholly old, or wholly new where `updated` is given, and nothing of the
// update stays.
void KilledUpdate::FailEachStep(const std::optional<std::string>& updated) {
    const std::string old = Unordered(m_old);
    int oldOnes = 0;
    for (long step = 0;; ++step) {
        PutTheOldOneBack();
        const bool came = UpdateInAChildFailingAt(step);
        { const cEngineSession session; }
        const std::string installation = Unordered(InstallationSnapshot());
        ASSERT_TRUE(installation == old || (updated && installation == Unordered(*updated)))
            << "step " << step << " failed";
        ASSERT_TRUE(LeftNothingBehind()) << "step " << step << " failed";
        if (!came) break;
        oldOnes += installation == old;
    }
    EXPECT_GE(oldOnes, 2 * kLibraries);
}

TEST_F(KilledUpdate, IsRolledBackOrFinishedWhenAStepFails) {
    ASSERT_EQ(UpdateInAChildKilledAt(-1), true);
    FailEachStep(InstallationSnapshot());
}

// The update fails once every file is in place, and undoes itself; a step of that fails too.
TEST_F(KilledUpdate, IsRolledBackWhenAStepOfItsUndoFails) {
    Offer("install.zpk",
          platform::ReplaceAll(Package("2", "1", "2-"), "3=+tandrelle", "4=+quilletIE, 2\n3=+tandrelle"));
    FailEachStep(std::nullopt);
}

// The first engine to start after a killed update is killed too, before each step of its recovery in turn, once
// when the update had placed every file but not committed, and once just after it committed. The next engine still
// finds the installation wholly old, or wholly new, with nothing left behind.
TEST_F(KilledUpdate, IsRecoveredWhenItsRecoveryIsKilledToo) {
    ASSERT_EQ(UpdateInAChildKilledAt(-1), true);
    const std::string updated = InstallationSnapshot();
    const long after = FirstCommittedStep();

    for (const auto& [step, expected] : {std::pair{after - 1, m_old}, std::pair{after, updated}}) {
        bool ended = false;
        for (long recovery = 0; !ended; ++recovery) {
            PutTheOldOneBack();
            ASSERT_EQ(UpdateInAChildKilledAt(step), std::nullopt);
            ended = StartInAChildKilledAt(recovery);
            { const cEngineSession session; }
            ASSERT_EQ(InstallationSnapshot(), expected)
                << "update killed before step " << step << ", recovery before " << recovery;
            ASSERT_TRUE(LeftNothingBehind())
                << "update killed before step " << step << ", recovery before " << recovery;
        }
    }
}

// A crash of the system loses what no flush has reached. Watched as such a crash would see it, an update of many files
// that commits, one that fails and undoes itself, and the recovery of updates killed just before and just after they
// committed flush every file and folder that their record tells of before the record commits or goes, and the record
// before a name that it tells of changes: whenever the system crashes, the record that it leaves finds the changes as
// it says, and the next engine makes the installation wholly old or wholly new. The watch itself finds a record that
// commits, and goes, before what it tells of is flushed.
TEST_F(KilledUpdate, FlushesWhatItsRecordTellsOfBeforeTheRecordCommitsOrGoes) {
    const auto update = [] {
        WNetUpdater updater;
        updater->SourcePath(ScratchPath("source/"));
        std::ignore = updater->Update();
    };
    const auto start = [] { const cEngineSession session; };
    EXPECT_THAT(FlushBreachesOf(update), testing::IsEmpty());
    const std::string updated = InstallationSnapshot();
    ASSERT_NE(updated, m_old);
    EXPECT_TRUE(LeftNothingBehind());

    const long committed = FirstCommittedStep();
    for (const auto& [step, expected] : {std::pair{committed - 1, m_old}, std::pair{committed, updated}}) {
        PutTheOldOneBack();
        ASSERT_EQ(UpdateInAChildKilledAt(step), std::nullopt);
        EXPECT_THAT(FlushBreachesOf(start), testing::IsEmpty()) << "killed before step " << step;
        EXPECT_EQ(InstallationSnapshot(), expected) << "killed before step " << step;
        EXPECT_TRUE(LeftNothingBehind()) << "killed before step " << step;
    }

    PutTheOldOneBack();
    const std::string update2 = ReadFile(ScratchPath("source/install.zpk"));
    Offer("install.zpk", platform::ReplaceAll(update2, "3=+tandrelle", "4=+quilletIE, 2\n3=+tandrelle"));
    EXPECT_THAT(FlushBreachesOf(update), testing::IsEmpty());
    EXPECT_EQ(InstallationSnapshot(), m_old);
    EXPECT_TRUE(LeftNothingBehind());

    const std::string file = EngineFile("unflushed");
    const auto unflushed = [&] {
        const int written = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        std::ignore = write(written, "x", 1);
        close(written);
        WriteFile(RecordFile() + ".new~", "update\tcommitted\n");
        rename((RecordFile() + ".new~").c_str(), RecordFile().c_str());
        unlink(file.c_str());
        unlink(RecordFile().c_str());
    };
    const std::string folder = EngineFile("");
    EXPECT_THAT(FlushBreachesOf(unflushed), ElementsAre("The record commits while " + folder + " is not flushed",
                                                        "The record commits while " + file + " is not flushed",
                                                        file + " changes before the record's last change is flushed",
                                                        "The record goes while " + folder + " is not flushed"));
}

// A registry whose copy takes three bytes in the record for each of its characters: at the most that the record may
// take, the update's record is read back when the update is killed once it is written; one byte more and the update is
// refused before it changes anything.
TEST_F(KilledUpdate, ARecordIsReadBackAtItsLargestAndRefusedAboveIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Each step reads and writes a registry of some 22 MB, which takes minutes under a sanitizer; the release run
    // holds the bound.
    GTEST_SKIP() << "too slow under a sanitizer";
#endif
    const RegistryKey two = EngineKey("Components\\Two");
    for (int key = 0; key < 50; ++key) Set(two / ("%\x01 " + std::to_string(key)), "%", "\x7F%");
    const auto setBig = [&](const std::string& value) {
        Set(two, "Big", value);
        fs::remove_all(ScratchPath("old/config"));
        fs::copy(platform::UserConfigFolder(), ScratchPath("old/config"), fs::copy_options::recursive);
        m_old = InstallationSnapshot();
    };
    const auto holdsTheRegistry = [] {
        return fs::exists(RecordFile()) && ReadFile(RecordFile()).find("\nkey\t") != std::string::npos;
    };
    setBig("");
    long written = 0;
    for (PutTheOldOneBack(); UpdateInAChildKilledAt(written) == std::nullopt && !holdsTheRegistry(); ++written) {
        PutTheOldOneBack();
    }
    ASSERT_TRUE(holdsTheRegistry());
    const std::uint64_t small = fs::file_size(RecordFile());
    { const cEngineSession session; }

    // '%' and the control characters are written as three.
    std::string big;
    for (std::uint64_t at = 0; at < (kLargestRecord - small) / 3; ++at) big += at % 1000 == 0 ? '\x01' : '%';
    big.append((kLargestRecord - small) % 3, 'a');
    // Each write of a registry this large may take a step more, and the names of the staged files and the numbers of
    // the files replaced need not have as many digits in each process: the value is made to fit the record written.
    const auto killedOnceWritten = [&] {
        for (long step = written;; ++step) {
            PutTheOldOneBack();
            const bool killed = UpdateInAChildKilledAt(step) == std::nullopt;
            if (holdsTheRegistry()) return true;
            if (!killed) return false;
        }
    };
    std::uint64_t size = 0;
    for (int attempt = 0; attempt < 5 && size != kLargestRecord; ++attempt) {
        if (size != 0) {
            { const cEngineSession session; }
            big.resize(big.size() + kLargestRecord - size, 'a');
        }
        setBig(big);
        size = killedOnceWritten() ? fs::file_size(RecordFile()) : 0;
        if (size == 0) big.resize(big.size() - 256);  // refused
    }
    ASSERT_EQ(size, kLargestRecord);
    // Only the record has the value now.
    ASSERT_EQ(two.DeleteValue("Big"), S_OK);
    { const cEngineSession session; }
    EXPECT_EQ(InstallationSnapshot(), m_old);
    EXPECT_TRUE(LeftNothingBehind());
    EXPECT_FALSE(fs::exists(RecordFile() + ".unread"));

    // This process's own number, in the names of the staged and kept files, may have a digit more or fewer than the
    // children's in each of those names, two for each file placed and one for the file taken away: the record is made
    // larger by at least one byte whatever it has.
    constexpr std::size_t kNamedFiles = 2 * kLibraries + 1;
    setBig(big + std::string(1 + kNamedFiles, 'a'));
    m_calls.clear();
    EXPECT_FALSE(m_updater->Update());
    EXPECT_THAT(m_calls, testing::Contains("Error 6"));
    const std::string told =
        "The engine cannot be updated: the record of the update, " + RecordFile() + ", would take ";
    ASSERT_THAT(m_errorText, StartsWith(told));
    const std::string bytes = m_errorText.substr(told.size(), m_errorText.find(' ', told.size()) - told.size());
    EXPECT_EQ(m_errorText, told + bytes + " bytes, more than the 67108864 that can be read back. Nothing was changed.");
    EXPECT_GT(std::stoull(bytes), kLargestRecord);
    EXPECT_LE(std::stoull(bytes), kLargestRecord + 1 + 2 * kNamedFiles);
    EXPECT_EQ(InstallationSnapshot(), m_old);
    EXPECT_TRUE(LeftNothingBehind());
}

// An engine that starts while another process holds the update's lock leaves what it finds alone, and an update does
// not begin.
TEST_F(KilledUpdate, IsLeftAloneWhileAnotherProcessUpdates) {
    long step = 0;
    while (!UpdateInAChildKilledAt(step) && InstallationSnapshot() == m_old) {
        PutTheOldOneBack();
        ++step;
    }
    const std::string left = InstallationSnapshot();
    ASSERT_NE(left, m_old);
    {
        const cUpdateLock update;
        const cEngineSession session;
        m_calls.clear();
        EXPECT_FALSE(m_updater->Update());
        EXPECT_THAT(m_calls, ElementsAre("Connect", "Error 6", "Disconnect 0 0 0"));
        EXPECT_EQ(m_errorText, "The engine cannot be updated while another update is under way: its lock " +
                                   RecordFile() + ".lock is held. Try again once that update has ended.");
        EXPECT_EQ(InstallationSnapshot(), left);
    }
    { const cEngineSession session; }
    EXPECT_EQ(InstallationSnapshot(), m_old);
    EXPECT_TRUE(LeftNothingBehind());
}

TEST(InstallProgress, FillsItsShareOfTheTrack) {
    platform::RegisterClass({"host", platform::DefWindowProc});
    const HWND host = platform::CreateWindow({.className = "host", .bounds = {0, 0, 120, 50}});
    const cEngineSession session;
    HostEngineIn(host);
    const auto donePixels = [&] {
        int count = 0;
        for (int x = 0; x < 120; ++x) {
            count += platform::GetDC(host).GetPixel({x, 37}) == platform::MakeColor(115, 21, 171);
        }
        return count;
    };

    cInstallProgress progress(*WDatabaseProvider().Instance());
    progress.OnDownloadProgress(50);  // the package itself, before there is a strip
    progress.OnLibrariesInitiate(2, 400);
    progress.OnDownloadBegin("a", 100, "First");
    progress.OnDownloadBegin("b", 200, "Second");
    for (const auto& [percent, pixels] : {std::pair{50.0F, 50}, {900.0F, 100}, {-900.0F, 0}}) {
        progress.OnDownloadProgress(percent);
        EXPECT_EQ(donePixels(), pixels);
    }
    EXPECT_EQ(platform::GetDC(host).GetPixel({10, 35}), platform::MakeColor(200, 200, 200));
    EXPECT_EQ(platform::GetDC(host).GetPixel({0, 19}), platform::kWhite);

    progress.OnLibrariesInitiate(1, 0);
    progress.OnDownloadProgress(50);
    EXPECT_EQ(donePixels(), 0);
    platform::DestroyWindow(host);
}

}  // namespace
