#include <platform/Module.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view kSeparators = "/\\";  // in a written path
constexpr char kInThisLibrary = 0;

bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Of several names that differ only in case, the alphabetically first, so that the choice is the same every time.
std::string MatchIgnoringCase(const std::string& folder, std::string_view name) {
    std::string match;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string candidate = entry->path().filename();
        if (EqualsNoCase(candidate, name) && (match.empty() || candidate < match)) match = std::move(candidate);
    }
    return match.empty() ? std::string(name) : match;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user ? user->pw_dir : "/";
}

std::string UserFolder(const char* variable, std::string_view underHome) {
    const char* chosen = std::getenv(variable);
    return JoinPath(chosen && *chosen == '/' ? chosen : JoinPath(HomeFolder(), underHome), "corvath");
}

// Out of a folder that is a symbolic link, ".." does not lead where the names suggest.
bool IsSamePlace(const fs::path& a, const fs::path& b) {
    std::error_code unreadable;
    return weakly_canonical(a, unreadable) == weakly_canonical(b, unreadable);
}

// Goes on from `resolved`, which stands for what comes before `start`, through the names of `path` from there.
std::string ResolveNamesFrom(std::string resolved, std::string_view path, std::size_t start) {
    for (const std::string_view name : Split(path.substr(start), '/')) {
        if (name.empty()) continue;
        std::string next = JoinPath(resolved, name);
        if (!Exists(next)) {
            next = JoinPath(resolved, MatchIgnoringCase(resolved, name));
            // Nothing lies below a name that is missing, and a document can name any number of them.
            if (!Exists(next)) return JoinPath(resolved, path.substr(name.data() - path.data()));
        }
        resolved = std::move(next);
    }
    return path.ends_with('/') ? JoinPath(resolved, "") : resolved;
}

// What resolving a path whose names all exist makes of it.
std::string Respelled(std::string_view path) {
    std::string spelled = path.starts_with('/') ? "/" : "";
    for (const std::string_view name : Split(path, '/')) {
        if (!name.empty()) spelled = JoinPath(spelled, name);
    }
    return spelled;
}

}  // namespace

std::string ResolvePath(std::string_view written, std::string_view base) {
    const bool isAbsolute = IsAbsolutePath(written);
    std::string joined = isAbsolute ? std::string(written) : JoinPath(base, written);
    // Here a back-slash can be part of a name.
    if (Exists(joined)) return joined;
    // The base is a Linux path: its back-slashes belong to its names.
    const std::string slashed = ReplaceAll(written, "\\", "/");
    if (isAbsolute) return ResolveCase(slashed);
    std::string full = JoinPath(base, slashed);
    if (Exists(full)) return full;
    if (base.empty() || !Exists(std::string(base))) return ResolveNamesFrom(base.starts_with('/') ? "/" : "", full, 0);
    // Each name of a base that exists is found as it is written, so only those below it are looked for.
    return ResolveNamesFrom(Respelled(base), full, full.size() - slashed.size());
}

std::string ResolveCase(std::string_view path) {
    if (std::string literal(path); Exists(literal)) return literal;
    return ResolveNamesFrom(path.starts_with('/') ? "/" : "", path, 0);
}

std::string ResolvePathForWriting(std::string_view path) {
    if (std::string literal(path); Exists(literal)) return literal;
    return JoinPath(ResolveCase(FolderOf(path)), FileNameOf(path));
}

bool IsAbsolutePath(std::string_view written) {
    return written.find_first_of(kSeparators) == 0;
}

std::string_view WrittenFileNameOf(std::string_view written) {
    return written.substr(written.find_last_of(kSeparators) + 1);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    const bool separated = folder.empty() || folder.ends_with('/');
    return Concat(folder, separated ? "" : "/", name);
}

std::string_view FolderOf(std::string_view path) {
    const auto separator = path.rfind('/');
    if (separator == std::string_view::npos) return {};
    return path.substr(0, separator == 0 ? 1 : separator);
}

std::string_view FileNameOf(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

std::string_view ExtensionOf(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string AbsolutePath(std::string_view path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path.empty() ? "." : path, error);
    return error ? std::string(path) : absolute.lexically_normal().string();
}

std::string RelativePath(std::string_view path, std::string_view folder) {
    const fs::path start = AbsolutePath(folder);
    const std::string relative = fs::path(path).lexically_normal().lexically_relative(start);
    if (relative.empty() || !IsSamePlace(start / relative, path)) return std::string(path);
    return ReplaceAll(relative, "/", "\\");
}

std::string LibraryFolder() {
    return std::string(FolderOf(ModuleAt(&kInThisLibrary)->Path()));
}

std::string DataFolder() {
    return AbsolutePath(JoinPath(LibraryFolder(), CORVATH_DATA_FROM_LIBRARIES));
}

std::string UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

}  // namespace platform
