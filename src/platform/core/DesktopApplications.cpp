#include <platform/DesktopApplications.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

constexpr std::uint64_t kListLimit = 4ULL << 20;

// The folders of a search path: the user's own first, then those of the variable's list, or of its default.
std::vector<std::string> Folders(const char* userVariable, std::string_view userDefault, const char* listVariable,
                                 std::string_view listDefault) {
    std::vector<std::string> folders;
    const char* user = std::getenv(userVariable);
    const char* home = std::getenv("HOME");
    if (user && *user == '/') {
        folders.emplace_back(user);
    } else if (home && *home == '/') {
        folders.push_back(JoinPath(home, userDefault));
    }
    const char* list = std::getenv(listVariable);
    for (const std::string_view folder : Split(list && *list ? list : listDefault, ':')) {
        if (folder.starts_with('/')) folders.emplace_back(folder);
    }
    return folders;
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders =
        Folders("XDG_DATA_HOME", ".local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    for (std::string& folder : folders) folder = JoinPath(folder, "applications");
    return folders;
}

// The value of a key in a group of a desktop file or list; keys with a locale are other keys.
std::optional<std::string> ValueIn(const std::string& file, std::string_view group, std::string_view key) {
    Bytes content;
    if (Failed(ReadFile(file, content, kListLimit))) return std::nullopt;
    bool inGroup = false;
    for (const std::string_view line : Split(AsText(content), '\n')) {
        const std::string_view text = Trim(line);
        if (text.starts_with('[')) {
            inGroup = text == Concat("[", group, "]");
        } else if (const auto equals = text.find('='); inGroup && equals != std::string_view::npos) {
            if (Trim(text.substr(0, equals)) == key) return std::string(Trim(text.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

// A desktop file's string value with its escapes undone.
std::string Unescaped(std::string_view value) {
    constexpr std::string_view kFrom = "s\\ntr", kTo = " \\\n\t\r";
    std::string text;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto escape = at + 1 < value.size() && value[at] == '\\' ? kFrom.find(value[at + 1]) : std::string::npos;
        text.push_back(escape == std::string::npos ? value[at] : kTo[escape]);
        if (escape != std::string::npos) ++at;
    }
    return text;
}

// The Exec line's words with the file in place of its field code, or after them when it has none.
std::vector<std::string> CommandOf(std::string_view exec, const std::string& path) {
    constexpr std::string_view kFileCodes = "fFuU";
    std::vector<std::string> command;
    bool placed = false;
    for (const std::string& word : SplitWords(Unescaped(exec))) {
        std::string expanded;
        bool onlyCodes = true;
        for (std::size_t at = 0; at < word.size(); ++at) {
            if (word[at] != '%' || at + 1 == word.size()) {
                expanded.push_back(word[at]);
                onlyCodes = false;
            } else if (const char code = word[++at]; code == '%') {
                expanded.push_back('%');
                onlyCodes = false;
            } else if (kFileCodes.find(code) != std::string_view::npos) {
                expanded += path;
                placed = true;
                onlyCodes = false;
            }
        }
        if (!onlyCodes) command.push_back(std::move(expanded));
    }
    if (!command.empty() && !placed) command.push_back(path);
    return command;
}

// The command of a desktop entry that can be started here.
std::optional<std::vector<std::string>> EntryCommand(std::string_view id, const std::string& path) {
    if (id.empty() || id.find('/') != std::string_view::npos) return std::nullopt;
    for (const std::string& folder : ApplicationFolders()) {
        const std::string file = JoinPath(folder, id);
        // A hidden entry takes away those of its name in later folders.
        if (ValueIn(file, "Desktop Entry", "Hidden") == "true") return std::nullopt;
        const auto exec = ValueIn(file, "Desktop Entry", "Exec");
        if (!exec) continue;  // not here, or not an entry: a later folder may have it
        if (ValueIn(file, "Desktop Entry", "Terminal") == "true") return std::nullopt;
        std::vector<std::string> command = CommandOf(*exec, path);
        if (command.empty()) return std::nullopt;
        return command;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> DesktopApplicationCommand(std::string_view mimeType, const std::string& path) {
    std::vector<std::string> lists;
    for (const std::string& folder : Folders("XDG_CONFIG_HOME", ".config", "XDG_CONFIG_DIRS", "/etc/xdg")) {
        lists.push_back(JoinPath(folder, "mimeapps.list"));
    }
    for (const std::string& folder : ApplicationFolders()) lists.push_back(JoinPath(folder, "mimeapps.list"));
    std::vector<std::pair<std::string, std::string_view>> sources;  // a file and the group that names applications
    for (const char* group : {"Default Applications", "Added Associations"}) {
        for (const std::string& list : lists) sources.emplace_back(list, group);
    }
    for (const std::string& folder : ApplicationFolders()) {
        sources.emplace_back(JoinPath(folder, "mimeinfo.cache"), "MIME Cache");
    }

    for (const auto& [file, group] : sources) {
        const auto ids = ValueIn(file, group, mimeType);
        if (!ids) continue;
        for (const std::string_view id : Split(*ids, ';')) {
            if (auto command = EntryCommand(Trim(id), path)) return command;
        }
    }
    return std::nullopt;
}

}  // namespace platform
