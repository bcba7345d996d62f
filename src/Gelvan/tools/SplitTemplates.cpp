// corvath-split-templates FOLDER SOURCE...
//
// Turns the sources of the script templates into the files that the compiler reads: a folder for each kind of element
// and markup version, and in it a UTF-16 file for each method. data/templates/README.md describes the sources.
#include <platform/Files.h>
#include <platform/Text.h>

#include <climits>
#include <filesystem>
#include <iostream>
#include <map>
#include <span>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using platform::Concat;
using platform::TakePrefix;

struct Version {
    std::string_view mark;
    std::string_view classSuffix;
    bool namesParameters;
};

constexpr Version kVersions[] = {{"1.1 ", "@Class", false}, {"1.2 ", "12@Class", true}};

// The script of each method, by the name of its file.
using Methods = std::map<std::string, std::string>;

// Takes the margin off a line, and tells whether the line is meant for that version.
bool TakeMargin(std::string_view& line, const Version& version) {
    for (const Version& marked : kVersions) {
        if (TakePrefix(line, marked.mark)) return marked.mark == version.mark;
    }
    TakePrefix(line, "    ");
    return true;
}

// "GetString(long index, byref string value)" is in "GetString.zsc" or in "GetString@LvSr.zsc".
std::string FileNameOf(std::string_view heading, const Version& version) {
    const std::size_t open = heading.find('(');
    if (open == std::string_view::npos || !heading.ends_with(')')) {
        throw std::runtime_error(Concat("this is no method: ", heading));
    }
    std::string name(heading.substr(0, open));
    const std::string_view parameters = heading.substr(open + 1, heading.size() - open - 2);
    if (version.namesParameters && !parameters.empty()) {
        name += '@';
        for (std::string_view parameter : platform::Split(parameters, ',')) {
            parameter = platform::Trim(parameter);
            const bool byReference = TakePrefix(parameter, "byref ");
            name += Concat(platform::ToUpper(parameter.substr(0, 1)), byReference ? 'r' : 'v');
        }
    }
    return name + ".zsc";
}

void ReadMethods(const fs::path& source, const Version& version, Methods& methods) {
    platform::Bytes bytes;
    if (Failed(platform::ReadFile(source.string(), bytes))) throw std::runtime_error("cannot read " + source.string());
    const std::string text(bytes.begin(), bytes.end());

    std::string* body = nullptr;  // null outside the methods of this version
    for (std::string_view line : platform::Split(text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;

        if (TakePrefix(line, "<< ")) {
            ReadMethods(source.parent_path() / line, version, methods);
            body = nullptr;
        } else if (TakePrefix(line, "== ")) {
            body = TakeMargin(line, version) ? &methods[FileNameOf(line, version)] : nullptr;
            if (body && !body->empty()) throw std::runtime_error(Concat("this method comes twice: ", line));
        } else if (TakeMargin(line, version) && body) {
            *body += Concat(line, '\n');
        }
    }
}

void WriteTemplate(const fs::path& path, std::string_view script) {
    platform::Bytes bytes;
    for (const char16_t unit : u'\xFEFF' + platform::ToUtf16(script)) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> CHAR_BIT));
    }
    if (Failed(platform::ReplaceFile(path.string(), bytes))) throw std::runtime_error("cannot write " + path.string());
}

void Split(const fs::path& source, const fs::path& templates) {
    for (const Version& version : kVersions) {
        Methods methods;
        ReadMethods(source, version, methods);
        const fs::path folder = templates / Concat('@', source.stem().string(), version.classSuffix);
        fs::create_directories(folder);
        for (const auto& [fileName, script] : methods) WriteTemplate(folder / fileName, script);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::span arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() < 2) throw std::runtime_error("expected FOLDER SOURCE...");
        for (const char* source : arguments.subspan(1)) Split(source, arguments.front());
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "corvath-split-templates: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
