#pragma once

#include <platform/Text.h>
#include <support/Files.h>
#include <support/compiler/Compile.h>

#include <gmock/gmock.h>

namespace test {

inline constexpr std::uint32_t kOnCreate = 1;

// Compiles the elements beside two pictures, "p.gif" and "r.gif".
inline Compilation CompileScene(std::string_view version, std::string_view elements) {
    WriteFile(ScratchPath("p.gif"), "GIF89a picture");
    WriteFile(ScratchPath("r.gif"), "GIF89a rollover");
    return Compile(Document(version, elements));
}

// The reports, but for the warning that every use of CreateView and CreateTimer draws in markup 1.1.
inline std::vector<std::string> ReportsOf(std::string_view version, std::string_view elements) {
    std::vector<std::string> reports = CompileScene(version, elements).Reports();
    if (version == "1.1") std::erase_if(reports, [](const std::string& report) { return report.starts_with("C004"); });
    return reports;
}

inline std::string Script(std::string_view event, std::string_view code, std::string_view at = {}) {
    return platform::Concat("<SCRIPT event='", event, "' at='", at, "'>", code, "</SCRIPT>\n");
}

inline std::string State(std::string_view name, std::string_view type, std::string_view value) {
    return platform::Concat("<STATE name='", name, "' type='", type, "' default='", value, "'/>\n");
}

// An element of that start tag's content, as in Element("TIMER name='T'", children).
inline std::string Element(std::string_view tag, std::string_view children = {}) {
    return platform::Concat('<', tag, '>', children, "</", tag.substr(0, tag.find(' ')), '>');
}

}  // namespace test
