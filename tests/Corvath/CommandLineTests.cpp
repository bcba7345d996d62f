// What the program does before it opens a window; under-xvfb.sh has the rest.

#include <support/Files.h>
#include <support/Processes.h>

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;

ProcessOutcome RunWithoutDisplay(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"/usr/bin/env",    "-u", "DISPLAY",         "-u",
                                        "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", ProgramPath("corvath")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProcess(command);
}

TEST(CommandLine, ExplainsItselfWithoutADisplay) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* text;
    } cases[] = {
        {{"--help"}, 0, "usage: corvath [SCENE.zeml ...]"},
        {{"--wrong"}, 2, "unknown option --wrong"},
        {{"Scene.zeml"}, 1, "there is no display"},
        // Behind "--" every name is a scene's.
        {{"--", "--wrong"}, 1, "there is no display"},
        {{"--", "--help", "-x.zeml"}, 1, "there is no display"},
        {{"--", "Scene.zeml", "--wrong"}, 1, "there is no display"},
        {{"Scene.zeml", "--wrong", "--"}, 2, "unknown option --wrong"},
    };
    for (const auto& row : cases) {
        const ProcessOutcome outcome = RunWithoutDisplay(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << row.arguments.back();
        EXPECT_THAT(row.exitCode == 0 ? outcome.output : outcome.errors, HasSubstr(row.text));
    }
}

}  // namespace
}  // namespace test
