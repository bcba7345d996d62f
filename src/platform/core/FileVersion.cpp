#include <platform/FileVersion.h>
#include <platform/Files.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include <utility>

namespace platform {
namespace {

std::optional<FileVersion> ParseVersion(std::string_view text) {
    const auto numbers = Split(text.substr(0, text.find_first_not_of("0123456789.")), '.');
    FileVersion version;
    if (numbers.size() != version.parts.size()) return std::nullopt;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto number = ParseInteger(numbers[i]);
        if (!number || !std::in_range<std::uint16_t>(*number)) return std::nullopt;
        version.parts[i] = static_cast<std::uint16_t>(*number);
    }
    return version;
}

}  // namespace

std::optional<FileVersion> ReadFileVersion(std::string_view path) {
    constexpr std::string_view kMarker = "@(#)version ";
    Bytes content;
    if (Failed(ReadFile(path, content))) return std::nullopt;
    const std::string_view text = AsText(content);
    for (auto at = text.find(kMarker); at != std::string_view::npos; at = text.find(kMarker, at + 1)) {
        if (const auto version = ParseVersion(text.substr(at + kMarker.size()))) return version;
    }
    return std::nullopt;
}

std::string ToText(const FileVersion& version) {
    std::string text;
    for (const std::uint16_t part : version.parts) text += Concat(text.empty() ? "" : ".", std::to_string(part));
    return text;
}

}  // namespace platform
