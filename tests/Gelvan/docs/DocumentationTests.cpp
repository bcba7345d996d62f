// Compiles the examples of README.md and docs/*.md:
// - An "xml" block is a whole document, or else elements of one in markup 1.2. Its pictures lie in examples/.
// - A "zelcode" block is an event's script, in the scene of the last "xml" block above it.
#include <platform/Text.h>
#include <support/Files.h>
#include <support/compiler/Compile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace test {
namespace {

namespace fs = std::filesystem;
using platform::Concat;

struct CodeBlock {
    int line = 0;
    std::string language;
    std::string text;
};

std::vector<CodeBlock> ReadCodeBlocks(std::string_view markdown) {
    constexpr std::string_view kFence = "```";
    std::vector<CodeBlock> blocks;
    bool inBlock = false;
    int number = 0;
    for (const std::string_view line : platform::Split(markdown, '\n')) {
        ++number;
        if (const std::string_view trimmed = platform::Trim(line); trimmed.starts_with(kFence)) {
            inBlock = !inBlock;
            if (inBlock) blocks.push_back({number, std::string(trimmed.substr(kFence.size())), {}});
        } else if (inBlock) {
            blocks.back().text += Concat(line, '\n');
        }
    }
    return blocks;
}

std::string ToScene(const std::string& markup) {
    return markup.find("<ZEML") != std::string::npos ? std::string(platform::Trim(markup)) : Document("1.2", markup);
}

std::string WithScript(std::string scene, std::string_view script) {
    const std::string owner =
        Concat("<TIMER period='1'><SCRIPT event='OnTime'>", platform::EscapeMarkup(script), "</SCRIPT></TIMER>");
    return scene.insert(scene.rfind("<END_STREAM"), owner);
}

// Gives the number of examples.
int ExpectExamplesToCompile(const fs::path& page) {
    std::string scene = ToScene({});
    int count = 0;
    for (const CodeBlock& block : ReadCodeBlocks(ReadFile(page))) {
        const bool isScript = block.language == "zelcode";
        if (!isScript && block.language != "xml") continue;
        if (!isScript) scene = ToScene(block.text);
        const Compilation compilation = Compile(isScript ? WithScript(scene, block.text) : scene);
        EXPECT_TRUE(compilation.succeeded)
            << page.string() << ':' << block.line << ' ' << testing::PrintToString(compilation.Reports());
        ++count;
    }
    return count;
}

TEST(Documentation, HasExamplesThatCompile) {
    fs::create_directory_symlink(SourcePath("examples"), ScratchPath("examples"));
    std::map<std::string, int> counts;
    for (const char* folder : {".", "docs"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(SourcePath(folder))) {
            const fs::path& page = entry.path();
            if (page.extension() == ".md") counts[page.filename()] += ExpectExamplesToCompile(page);
        }
    }
    EXPECT_GT(counts["zeml.md"], 0);
    EXPECT_GT(counts["zelcode.md"], 0);
}

}  // namespace
}  // namespace test
