// Runs the files in cases/. A case is a script for the playground, followed by what it must give:
//
//     [1.1 1.2]                   the markup versions of the cases below
//     n = a + b * c;
//     => D001 Possible            each diagnostic, in order, by its beginning
//     => n=a+(b*c);               and then, when the compile succeeds, the decoded code
//
// Empty lines and lines that begin with '#' are left out.
#include <platform/Text.h>
#include <support/Files.h>

#include <gtest/gtest.h>

#include "Playground.h"

namespace test {
namespace {

struct Case {
    int line = 0;
    std::vector<std::string_view> versions;
    std::string script;
    std::vector<std::string> expected;
};

std::vector<Case> ReadCases(std::string_view text) {
    constexpr std::string_view kArrow = "=> ";
    std::vector<Case> cases;
    std::vector<std::string_view> versions;
    int number = 0;
    for (const std::string_view line : platform::Split(text, '\n')) {
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        if (line.starts_with('[')) {
            versions = platform::Split(line.substr(1, line.size() - 2), ' ');
        } else if (line.starts_with(kArrow)) {
            cases.back().expected.emplace_back(line.substr(kArrow.size()));
        } else if (cases.empty() || !cases.back().expected.empty()) {
            cases.push_back({number, versions, std::string(line), {}});
        } else {
            cases.back().script += platform::Concat('\n', line);
        }
    }
    return cases;
}

class Language : public testing::TestWithParam<std::string> {};

TEST_P(Language, Cases) {
    const std::string path = SourcePath("tests/Gelvan/zelcode/cases/" + GetParam() + ".zct");
    const std::string text = ReadFile(path);
    const std::vector<Case> cases = ReadCases(text);
    ASSERT_FALSE(cases.empty());

    const Playground playground;
    for (const Case& example : cases) {
        for (const std::string_view version : example.versions) {
            const ScriptOutcome outcome = playground.Run(version, example.script);
            std::vector<std::string> actual = outcome.reports;
            for (std::size_t i = 0; i < std::min(actual.size(), example.expected.size()); ++i) {
                if (actual[i].starts_with(example.expected[i])) actual[i] = example.expected[i];
            }
            if (outcome.succeeded) actual.push_back(outcome.code);
            EXPECT_EQ(actual, example.expected) << path << ':' << example.line << " in markup " << version;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zelcode, Language, testing::Values("expressions", "statements", "calls"),
                         [](const auto& file) { return file.param; });

}  // namespace
}  // namespace test
