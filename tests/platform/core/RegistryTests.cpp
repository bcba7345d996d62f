#include <platform/Paths.h>
#include <platform/Registry.h>
#include <support/Files.h>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace platform {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

const RegistryKey kKey(HKEY_CURRENT_USER, "Software\\Test\\");

template <class Work>
pid_t Fork(Work work) {
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool WriteValues(const std::string& prefix, DWORD count) {
    for (DWORD i = 0; i < count; ++i) {
        if (Failed(kKey.Set(prefix + std::to_string(i), i))) return false;
    }
    return true;
}

TEST(Registry, AnotherProcessReadsTheValuesInAnyCase) {
    const auto write = [] {
        return kKey.Set("Text", "caf\xE9 \\\"") == S_OK && kKey.Set("Number", 0xFFFFFFFFU) == S_OK &&
               kKey.Set("Data", Bytes{0, 255}) == S_OK && (kKey / "b").Create() == S_OK &&
               (kKey / "A").Create() == S_OK;
    };
    EXPECT_FALSE(kKey.Exists());
    ASSERT_EQ(Wait(Fork(write)), 0);

    const RegistryKey key(HKEY_CURRENT_USER, "SOFTWARE\\test");
    EXPECT_EQ(key.String("TEXT"), "caf\xE9 \\\"");
    EXPECT_EQ(key.Dword("number"), 0xFFFFFFFFU);
    EXPECT_EQ(key.Binary("data"), (Bytes{0, 255}));
    EXPECT_EQ(key.String("Number"), std::nullopt);
    EXPECT_THAT(key.ValueNames(), ElementsAre("Text", "Number", "Data"));
    EXPECT_THAT(key.SubKeys(), ElementsAre("A", "b"));
}

TEST(Registry, TheUserOverridesAndHidesShippedDefaults) {
    const RegistryKey editor(HKEY_LOCAL_MACHINE, "Software\\Vellastrom\\Corvath Evaluation Edition");
    const RegistryKey compiler = editor / "Gelvan";
    EXPECT_EQ(compiler.String("BaseDir"), LibraryFolder());

    ASSERT_EQ(compiler.Set("BaseDir", "mine"), S_OK);
    EXPECT_EQ(compiler.String("BaseDir"), "mine");
    ASSERT_EQ(compiler.DeleteValue("BaseDir"), S_OK);
    EXPECT_EQ(compiler.String("BaseDir"), std::nullopt);

    ASSERT_EQ(editor.Delete(), S_OK);
    EXPECT_FALSE(compiler.Exists());
    EXPECT_EQ(editor.Delete(), ToResult(SystemError::FileNotFound));
    ASSERT_EQ(editor.Create(), S_OK);
    EXPECT_THAT(editor.SubKeys(), ElementsAre());
}

TEST(Registry, ProcessesAndThreadsKeepEachOthersValues) {
    constexpr DWORD kEach = 20;
    const pid_t other = Fork([] { return WriteValues("process", kEach); });
    std::thread thread([] { EXPECT_TRUE(WriteValues("thread", kEach)); });
    EXPECT_TRUE(WriteValues("main", kEach));
    thread.join();
    EXPECT_EQ(Wait(other), 0);
    EXPECT_EQ(kKey.ValueNames().size(), 3 * kEach);
}

TEST(Registry, AKilledWriterLeavesTheOldValueOrTheNew) {
    const std::string first(100'000, 'a');
    const std::string second(100'000, 'b');
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(kKey.Set("Value", first), S_OK);
        const pid_t writer = Fork([&] {
            while (kKey.Set("Value", second) == S_OK && kKey.Set("Value", first) == S_OK) {
            }
            return false;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        kill(writer, SIGKILL);
        Wait(writer);
        EXPECT_THAT(kKey.String("Value"), AnyOf(first, second));
    }
}

TEST(Registry, MakesItsFolderBesideANamesake) {
    test::WriteFile(JoinPath(FolderOf(UserConfigFolder()), "Corvath/other.conf"), "");
    ASSERT_EQ(kKey.Set("Number", 1U), S_OK);
    EXPECT_EQ(kKey.Dword("Number"), 1U);
}

TEST(Registry, ADamagedFileIsSetAsideWithAMessage) {
    const std::string file = UserConfigFolder() + "/registry.json";
    EXPECT_EQ(TakeDamagedRegistryFile(), std::nullopt);
    testing::internal::CaptureStderr();
    test::WriteFile(file, "{\"keys\": {");
    EXPECT_FALSE(kKey.Exists());
    test::WriteFile(file, R"({"keys": {"HKEY_CURRENT_USER": {"Number": -1}}})");
    EXPECT_EQ(kKey.Set("Number", 1U), S_OK);
    test::WriteFile(file, "{\"a\": " + std::string(200'000, '[') + std::string(200'000, ']') + ", \"keys\": 0}");
    EXPECT_FALSE(kKey.Exists());

    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(file + ".damaged"));
    EXPECT_EQ(test::ReadFile(file + ".damaged"), "{\"keys\": {");
    EXPECT_THAT(test::ReadFile(file + ".damaged-2"), testing::HasSubstr("-1"));
    EXPECT_EQ(TakeDamagedRegistryFile(), (DamagedRegistryFile{file + ".damaged", true}))
        << "the first, which held the user's own settings";
    EXPECT_EQ(TakeDamagedRegistryFile(), std::nullopt) << "once";

    test::WriteFile(file, "]");
    EXPECT_FALSE(kKey.Exists());
    EXPECT_EQ(TakeDamagedRegistryFile(), (DamagedRegistryFile{file + ".damaged-4", true}));
}

}  // namespace
}  // namespace platform
