#include <engine/Paths.h>
#include <engine/Strings.h>
#include <engine/Urls.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Shell.h>
#include <platform/Text.h>

namespace engine {
namespace {

bool NeedsEscape(char c) {
    constexpr std::string_view kMarks = "-_.!/:~*'()";
    return !platform::IsLetter(c) && !platform::IsDigit(c) && kMarks.find(c) == std::string_view::npos;
}

// The program of the command that is registered for web pages. Its options are written for a shell and are left out.
std::optional<std::string> RegisteredBrowser() {
    const platform::RegistryKey classes(HKEY_CLASSES_ROOT);
    const auto progId = (classes / ".htm").String();
    const auto command = progId ? (classes / *progId / "shell\\open\\command").String() : std::nullopt;
    if (!command) return std::nullopt;
    const std::string_view line = StrTrim(*command);
    const bool quoted = line.starts_with('"');
    const std::string_view program = line.substr(quoted ? 1 : 0);
    return std::string(program.substr(0, program.find(quoted ? '"' : ' ')));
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

bool OpenURL(std::string_view url) {
    std::string address = PathIsRelative(url) ? MakePathSuperPretty(url) : std::string(url);
    if (!PathIsURL(address)) address = platform::ResolvePath(address);
    const auto browser = RegisteredBrowser();
    return Succeeded(browser ? platform::OpenUrl(address, *browser) : platform::OpenUrl(address));
}

}  // namespace engine
