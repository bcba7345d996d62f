#include "CommandLine.h"

#include <platform/Paths.h>
#include <platform/Text.h>

#include <filesystem>

namespace zemlc {
namespace {

CommandLine Mistake(std::string text) {
    return {.mistake = std::move(text)};
}

// The dot that starts a hidden name starts no extension: ".hidden" gives ".hidden.zrf".
std::string DefaultOutput(std::string_view scene) {
    const std::string_view extension = platform::ExtensionOf(scene);
    if (!extension.empty() && extension.size() + 1 < platform::FileNameOf(scene).size()) {
        scene.remove_suffix(extension.size() + 1);
    }
    return platform::Concat(scene, ".zrf");
}

bool IsSameFile(std::string_view a, std::string_view b) {
    std::error_code eitherIsMissing;
    return std::filesystem::equivalent(platform::ResolvePath(a), platform::ResolvePath(b), eitherIsMissing);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    bool options = true;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string_view argument = *next++;
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            return {.help = true};
        } else if (options && argument == "-o") {
            if (!line.output.empty()) return Mistake("more than one output");
            if (next != arguments.end()) line.output = *next++;
            if (line.output.empty()) return Mistake("-o needs a file name");
        } else if (options && argument.starts_with('-')) {
            return Mistake(platform::Concat("unknown option ", argument));
        } else if (!line.scene.empty()) {
            return Mistake("more than one scene");
        } else {
            line.scene = argument;
        }
    }
    if (line.scene.empty()) return Mistake("no scene to compile");
    if (line.output.empty()) line.output = DefaultOutput(line.scene);
    if (IsSameFile(line.scene, line.output)) return Mistake("the output would replace the scene");
    return line;
}

}  // namespace zemlc
