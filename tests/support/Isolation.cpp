#include <platform/Module.h>
#include <support/Files.h>
#include <support/Isolation.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace test {
namespace {

std::string g_home;

// Removed when the process that made it exits, but not when a forked child does.
const platform::TemporaryFolder& Root() {
    static const pid_t owner = getpid();
    static auto* const root = [] {
        std::atexit([] {
            if (getpid() == owner) delete &Root();
        });
        return new platform::TemporaryFolder;
    }();
    return *root;
}

class IsolatingListener final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { EnterFreshHome(); }
};

}  // namespace

void EnterFreshHome() {
    static int count = 0;
    g_home = Root() / std::to_string(++count);
    std::filesystem::create_directories(ScratchPath());
    setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_home + "/cache").c_str(), 1);
    // Qt makes a runtime folder of its own in the temporary folder when none is named, and leaves it there.
    const std::string runtime = Root() / "runtime";
    if (std::filesystem::create_directory(runtime))
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

std::string ScratchPath(std::string_view name) {
    return g_home + "/scratch" + (name.empty() ? "" : "/") + std::string(name);
}

int RunIsolatedTests() {
    testing::UnitTest::GetInstance()->listeners().Append(new IsolatingListener);
    const int result = RUN_ALL_TESTS();
    platform::DetachModules();
    return result;
}

}  // namespace test
