#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The engine's rules for paths and URLs, which are the player's rather than this platform's. They work on text alone.
// Both '\' and '/' are separators unless said otherwise. Returned views point into the argument.

namespace engine {

class IEngineCollection;

// From the last '.' of the last element on; empty when there is none.
std::string_view PathFindExtension(std::string_view path);
std::string_view PathFindFileName(std::string_view path);

// Joins with one '\', or with none after a separator.
void PathAppend(std::string& path, std::string_view more);
std::string PathCombine(std::string_view folder, std::string_view file);

// Cuts at the last separator; false when there is none.
bool PathRemoveFileSpec(std::string& path);
// The same after cutting at the first '?'.
bool PathRemoveFileSpecEx(std::string& path);

// A scheme, a colon and two separators.
bool PathIsURL(std::string_view path);
// Anything but a URL, a drive with a separator, or two leading separators of one kind; so "/a" is relative.
bool PathIsRelative(std::string_view path);
// Starts with two backslashes.
bool PathIsNetwork(std::string_view path);
// Names a server and a share.
bool PathIsUNC(std::string_view path);

// The first three characters of a path that holds a ':'.
std::optional<std::string> GetRootDriveFromPath(std::string_view path);
// The two backslashes and the server.
std::string GetRootFromNetworkPath(std::string_view path);

struct tRelativePath {
    std::string path;  // on failure `to` itself, or empty when `to` climbs out of `from`
    bool related = false;
};
// The way from the folder `from` to `to`, both with backslashes.
tRelativePath PathRelativePathTo(std::string_view from, std::string_view to);

// Removes "\.\" and folds "\..\" with the element before it, never above the root.
void PathSimplifyPath(std::string& path);
// The same for "/./" and "/../" in a URL.
void URLMakePretty(std::string& url);

// Shortens a path with "..." to `maxCharacters`, as far as its file name allows.
std::string PathCompactPathEx(std::string_view path, int maxCharacters, char separator = '\\');
// The same to a width in pixels; `extent` measures a text in the drawing context's font.
std::string PathCompactPath(const std::function<int(std::string_view)>& extent, std::string_view path, int width);

// Makes a path absolute against `base`, turns a "file:" URL into a path, and simplifies the result.
std::string MakePathSuperPretty(std::string_view path, std::string_view base);
// The same against the base location of the current engine's entry point, which is created if need be.
std::string MakePathSuperPretty(std::string_view path, IEngineCollection* engines = nullptr);

}  // namespace engine
