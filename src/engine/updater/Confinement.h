// The limits within which a package may name files and registry keys, and the path variables that start its targets.
#pragma once

#include <platform/Types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What no name, and no line shown to the user, may hold as it stands.
bool IsControlCharacter(char c);

// A relative path without "..", drive or control character.
bool IsConfinedPath(std::string_view path);
// One file name that means the same in a folder and in a URL.
bool IsBareFileName(std::string_view name);
// One step in the registry.
bool IsKeyName(std::string_view name);
bool IsExtensionKey(std::string_view name);

bool HasPathVariable(std::string_view target);
// What follows the variable and its separator, or the whole text when there is no variable.
std::string_view UnsolvePath(std::string_view target);

struct tSolvedPath {
    std::string folder;  // the variable's
    std::string path;
};
// Nothing for a variable that is unknown, or whose folder is not registered or lies outside the user's data folder.
std::optional<tSolvedPath> SolvePath(std::string_view target);

// While one lives, each path variable's folder is looked up once by the thread that made it, so that an update solves
// all of its targets against the same folders and reads the settings that name them once.
class cSolvedFolders : platform::NonCopyable {
public:
    cSolvedFolders();
    ~cSolvedFolders();

    // The folder of the path variable of that index, through the one that the thread made last, if any.
    static std::optional<std::string> FolderOf(std::size_t variable);

private:
    cSolvedFolders* m_outer;
    std::map<std::size_t, std::optional<std::string>> m_folders;
};

// The folder that holds "%Tandrelle%", under the same rule.
std::optional<std::string> CommonFilesFolder();

// Whether the path lies below its folder once symbolic links are resolved. Neither needs to exist. The answer holds
// only until a file is removed: a name that is missing is matched ignoring case, and may then mean a link.
bool StaysInFolder(const tSolvedPath& target);
// The folders where packages place files, each as it is written and with its links resolved.
std::vector<std::string> InstallationFolders();
// Whether a name that a record of an update holds is one that planning can have given a file or folder of the
// installation: absolute, without an empty, "." or ".." step or a control character, strictly below one of those
// folders, and without a link on the way from there. Its last step may be a link, which is replaced or removed rather
// than followed, unless it names a folder.
bool IsInstallationName(std::string_view name, bool isFolder, const std::vector<std::string>& folders);

}  // namespace engine
