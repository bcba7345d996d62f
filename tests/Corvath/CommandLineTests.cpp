// What the program does before it opens a window; under-xvfb.sh has the rest.

#include <support/Files.h>
#include <support/Processes.h>

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;

ProcessOutcome RunWithoutDisplay(const std::string& argument) {
    return RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                       ProgramPath("corvath"), argument});
}

TEST(CommandLine, ExplainsItselfWithoutADisplay) {
    const struct {
        const char* argument;
        int exitCode;
        const char* text;
    } cases[] = {
        {"--help", 0, "usage: corvath [SCENE.zeml ...]"},
        {"--wrong", 2, "unknown option --wrong"},
        {"Scene.zeml", 1, "there is no display"},
    };
    for (const auto& row : cases) {
        const ProcessOutcome outcome = RunWithoutDisplay(row.argument);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << row.argument;
        EXPECT_THAT(row.exitCode == 0 ? outcome.output : outcome.errors, HasSubstr(row.text));
    }
}

}  // namespace
}  // namespace test
