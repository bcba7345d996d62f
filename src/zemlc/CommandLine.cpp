#include "CommandLine.h"

#include <platform/Paths.h>
#include <platform/Text.h>

#include <filesystem>

namespace zemlc {
namespace {

CommandLine Mistake(std::string text) {
    return {.mistake = std::move(text)};
}

std::string DefaultOutput(std::string_view scene) {
    const std::string_view extension = platform::ExtensionOf(scene);
    if (!extension.empty()) scene.remove_suffix(extension.size() + 1);
    return platform::Concat(scene, ".zrf");
}

bool IsSameFile(std::string_view a, std::string_view b) {
    std::error_code eitherIsMissing;
    return std::filesystem::equivalent(platform::ResolvePath(a), platform::ResolvePath(b), eitherIsMissing);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string_view argument = *next++;
        if (argument == "--help" || argument == "-h") return {.help = true};
        if (argument == "-o") {
            if (!line.output.empty()) return Mistake("more than one output");
            if (next != arguments.end()) line.output = *next++;
            if (line.output.empty()) return Mistake("-o needs a file name");
        } else if (argument.starts_with('-')) {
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
