#include <engine/Paths.h>
#include <engine/Strings.h>
#include <engine/Wrappers.h>
#include <platform/Text.h>

#include <algorithm>

namespace engine {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kNetworkPrefix = "\\\\";
constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kUp = "..\\";
constexpr std::size_t kDriveRootLength = 3;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A drive letter, `mark` and a separator.
bool StartsWithDrive(std::string_view path, char mark = ':') {
    return path.size() >= kDriveRootLength && platform::IsLetter(path[0]) && path[1] == mark && IsSeparator(path[2]);
}

// Where the server part of a URL ends.
std::size_t UrlServerEnd(std::string_view url) {
    return std::min(url.find_first_of(kSeparators, url.find(':') + std::string_view("://").size()), url.size());
}

// Where the share of a network path ends.
std::size_t ShareEnd(std::string_view path) {
    return std::min(path.find('\\', GetRootFromNetworkPath(path).size() + 1), path.size());
}

// Resolves the "." and ".." elements that stand between two `separator`s after the first `rootLength` characters.
void FoldDots(std::string& path, char separator, std::size_t rootLength) {
    std::size_t at = path.find(separator, rootLength);
    if (at == npos) return;
    std::string folded = path.substr(0, at);
    // The first element of a relative path can be folded away as well, though no separator comes before it.
    const bool relative = rootLength == 0 && at != 0;
    while (at != npos) {
        const std::size_t next = path.find(separator, at + 1);
        const std::string_view element = std::string_view(path).substr(at + 1, next - at - 1);
        const std::size_t last = folded.rfind(separator);
        const std::size_t start = last == npos || last < rootLength ? rootLength : last;
        const std::string_view before = std::string_view(folded).substr(start == last ? start + 1 : start);
        const bool climbsOut = relative && (before.empty() || before == "." || before == "..");
        if (next == npos || (element != "." && (element != ".." || climbsOut))) {
            if (!relative || !folded.empty()) folded += separator;
            folded += element;
        } else if (element == "..") {
            folded.resize(start);
        }
        at = next;
    }
    path = std::move(folded);
}

bool StartsWithFolder(std::string_view path, const std::string& folder) {
    return StrCmpNI(path, folder + '\\', folder.size() + 1) == 0;
}

// The part of a base location that a leading '/' stands for, without a trailing separator.
std::string_view RootOf(std::string_view base) {
    if (PathIsURL(base)) return base.substr(0, UrlServerEnd(base));
    if (PathIsNetwork(base)) return base.substr(0, ShareEnd(base));
    return base.substr(0, StartsWithDrive(base) ? kDriveRootLength - 1 : 0);
}

std::string MakeAbsolute(std::string_view path, std::string_view base) {
    if (path.starts_with('/')) return std::string(RootOf(base)) + std::string(path);
    if (PathIsURL(base) && !IsSeparator(base.back())) return std::string(base) + '/' + std::string(path);
    return PathCombine(base, path);
}

std::string WithoutFileScheme(std::string_view url) {
    constexpr std::size_t kServerSlashes = 4;
    url.remove_prefix(kFileScheme.size());
    const std::size_t slashes = std::min(url.find_first_not_of('/'), url.size());
    const std::string rest(url.substr(slashes));
    if (slashes >= kServerSlashes) return std::string(kNetworkPrefix) + rest;
    const bool hasRoot = StartsWithDrive(rest) || StartsWithDrive(rest, '|') || PathIsNetwork(rest);
    return slashes == 0 || hasRoot ? rest : '/' + rest;
}

// Drops the last character of UTF-8 text.
void PopCharacter(std::string& text) {
    while (text.size() > 1 && (text.back() & 0xC0) == 0x80) text.pop_back();
    text.pop_back();
}

std::string Compact(const std::function<int(std::string_view)>& extent, std::string_view path, int limit,
                    char separator) {
    if (limit <= 0) return {};
    const std::size_t last = path.find_last_of(kSeparators);
    if (last != npos && extent(path.substr(last + 1)) >= limit) {
        return std::string(kEllipsis) + separator + std::string(path.substr(last + 1));
    }
    if (extent(path) <= limit) return std::string(path);

    std::string head(path.substr(0, last));
    std::string tail(kEllipsis);
    if (last != npos) tail += path.substr(last);
    while (!head.empty() && extent(head + tail) > limit) PopCharacter(head);
    while (last == npos && tail.size() > 1 && extent(tail) > limit) tail.pop_back();
    return head + tail;
}

}  // namespace

std::string_view PathFindExtension(std::string_view path) {
    const std::size_t mark = path.find_last_of(".\\/:");
    return path.substr(mark != npos && path[mark] == '.' ? mark : path.size());
}

std::string_view PathFindFileName(std::string_view path) {
    const std::size_t last = path.find_last_of(kSeparators);
    return last == npos ? path : path.substr(last + 1);
}

void PathAppend(std::string& path, std::string_view more) {
    if (path.empty() || !IsSeparator(path.back())) path += '\\';
    path += more;
}

std::string PathCombine(std::string_view folder, std::string_view file) {
    std::string path(folder);
    PathAppend(path, file);
    return path;
}

bool PathRemoveFileSpec(std::string& path) {
    const std::size_t last = path.find_last_of(kSeparators);
    if (last != npos) path.resize(last);
    return last != npos;
}

bool PathRemoveFileSpecEx(std::string& path) {
    path = path.substr(0, path.find('?'));
    return PathRemoveFileSpec(path);
}

bool PathIsURL(std::string_view path) {
    const std::size_t colon = path.find(':');
    if (colon == 0 || colon == npos || path.size() <= colon + 2) return false;
    const auto inScheme = [](char c) { return platform::IsAlphanumeric(c) || c == '.' || c == '+' || c == '-'; };
    return std::all_of(path.begin(), path.begin() + colon, inScheme) && IsSeparator(path[colon + 1]) &&
           IsSeparator(path[colon + 2]);
}

bool PathIsRelative(std::string_view path) {
    return !PathIsURL(path) && !StartsWithDrive(path) && !PathIsNetwork(path) && !path.starts_with("//");
}

bool PathIsNetwork(std::string_view path) {
    return path.starts_with(kNetworkPrefix);
}

bool PathIsUNC(std::string_view path) {
    if (!PathIsNetwork(path)) return false;
    const std::size_t serverEnd = GetRootFromNetworkPath(path).size();
    return serverEnd > kNetworkPrefix.size() && ShareEnd(path) > serverEnd + 1;
}

std::optional<std::string> GetRootDriveFromPath(std::string_view path) {
    if (path.find(':') == npos) return std::nullopt;
    return std::string(path.substr(0, kDriveRootLength));
}

std::string GetRootFromNetworkPath(std::string_view path) {
    return std::string(path.substr(0, path.find('\\', kNetworkPrefix.size())));
}

tRelativePath PathRelativePathTo(std::string_view from, std::string_view to) {
    std::string folder(from);
    std::string target(to);
    PathSimplifyPath(folder);
    PathSimplifyPath(target);
    if (folder.ends_with('\\')) folder.pop_back();

    for (; target.starts_with(kUp); target.erase(0, kUp.size())) {
        if (!PathRemoveFileSpec(folder)) return {};
    }
    std::string way;
    for (; !StartsWithFolder(target, folder); way += kUp) {
        if (!PathRemoveFileSpec(folder) || folder.find_first_not_of('\\') == npos) return {std::string(to), false};
    }
    return {way + target.substr(folder.size() + 1), true};
}

void PathSimplifyPath(std::string& path) {
    std::size_t rootLength = 0;
    if (PathIsNetwork(path)) {
        rootLength = GetRootFromNetworkPath(path).size();
    } else if (StartsWithDrive(path)) {
        rootLength = kDriveRootLength - 1;
    }
    // An element that holds a '/' is really several, and folding it would drop them all.
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == npos) return FoldDots(path, '\\', rootLength);
    const std::size_t start = path.find('\\', lastSlash);
    if (start == npos) return;
    std::string rest = path.substr(start + 1);
    FoldDots(rest, '\\', 0);
    path.replace(start + 1, npos, rest);
}

void URLMakePretty(std::string& url) {
    FoldDots(url, '/', PathIsURL(url) ? UrlServerEnd(url) : 0);
}

std::string PathCompactPathEx(std::string_view path, int maxCharacters, char separator) {
    return Compact([](std::string_view text) { return static_cast<int>(text.size()); }, path, maxCharacters, separator);
}

std::string PathCompactPath(const std::function<int(std::string_view)>& extent, std::string_view path, int width) {
    return Compact(extent, path, width, '\\');
}

std::string MakePathSuperPretty(std::string_view path, std::string_view base) {
    std::string pretty = PathIsRelative(path) ? MakeAbsolute(path, base) : std::string(path);
    if (StrCmpNI(pretty, kFileScheme, kFileScheme.size()) == 0) pretty = WithoutFileScheme(pretty);
    if (StartsWithDrive(pretty, '|')) pretty[1] = ':';
    if (PathIsURL(pretty)) {
        URLMakePretty(pretty);
    } else {
        PathSimplifyPath(pretty);
    }
    return pretty;
}

std::string MakePathSuperPretty(std::string_view path, IEngineCollection* engines) {
    return MakePathSuperPretty(path, PathIsRelative(path) ? WEntryPoint(engines)->BaseLocation() : std::string());
}

}  // namespace engine
