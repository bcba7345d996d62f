#include <engine/Paths.h>
#include <engine/Strings.h>
#include <engine/Urls.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Shell.h>
#include <platform/Text.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

bool NeedsEscape(char c) {
    constexpr std::string_view kMarks = "-_.!/:~*'()";
    return !platform::IsLetter(c) && !platform::IsDigit(c) && kMarks.find(c) == std::string_view::npos;
}

// The command that is registered for web pages, with the address as one argument where "%1" stands, or last.
std::optional<std::vector<std::string>> RegisteredBrowser(const std::string& address) {
    constexpr std::string_view kPlaceholder = "%1";
    const platform::RegistryKey classes(HKEY_CLASSES_ROOT);
    const auto progId = (classes / ".htm").String();
    const auto command = progId ? (classes / *progId / "shell\\open\\command").String() : std::nullopt;
    if (!command) return std::nullopt;
    std::vector<std::string> words = platform::SplitWords(*command);
    if (words.empty()) return std::nullopt;
    bool placed = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].find(kPlaceholder) == std::string::npos) continue;
        words[i] = platform::ReplaceAll(words[i], kPlaceholder, address);
        placed = true;
    }
    if (!placed) words.push_back(address);
    return words;
}

}  // namespace

bool MyCut(std::string& text, std::string& part, std::string_view find, bool keepFirst) {
    part.clear();
    const auto at = StrStr(text, find);
    if (!at) return false;
    part = text.substr(*at + find.size());
    text.resize(*at);
    if (!keepFirst) text.swap(part);
    return true;
}

tUrlParts MyURL(std::string_view url) {
    tUrlParts parts{.path = std::string(url)};
    MyCut(parts.path, parts.scheme, "://", false);
    MyCut(parts.path, parts.query, "?", true);
    MyCut(parts.path, parts.fragment, "#", true);
    MyCut(parts.path, parts.user, "@", false);
    MyCut(parts.user, parts.password, ":", true);
    MyCut(parts.path, parts.host, "/", false);
    std::string port;
    MyCut(parts.host, port, ":", true);
    if (const std::int32_t number = StrToInt(port, false)) parts.port = number;
    return parts;
}

std::size_t StringToURL(std::string_view text, std::string* out) {
    std::string escaped;
    for (const char c : text) {
        escaped += NeedsEscape(c) ? '%' + platform::ToHex(static_cast<std::uint8_t>(c), 2) : std::string(1, c);
    }
    if (!out) return escaped.size();
    *out += escaped;
    return text.size();
}

// The address must not read as an option of the browser.
bool OpenURL(std::string_view url) {
    std::string address = PathIsRelative(url) ? MakePathSuperPretty(url) : std::string(url);
    if (!PathIsURL(address)) address = platform::ResolvePath(address);
    if (address.empty() || address.starts_with('-')) return false;
    const auto browser = RegisteredBrowser(address);
    return Succeeded(browser ? platform::StartProgram(*browser) : platform::OpenUrl(address));
}

}  // namespace engine
