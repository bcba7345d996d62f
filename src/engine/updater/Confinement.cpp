#include "updater/Confinement.h"

#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Text.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using platform::RegistryKey;
using Folder = std::optional<std::string>;

constexpr auto npos = std::string_view::npos;

bool HasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, IsControlCharacter);
}

RegistryKey SystemSettings() {
    return RegistryKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion");
}

Folder Append(const Folder& folder, std::string_view more) {
    return folder ? Folder(*folder + std::string(more)) : std::nullopt;
}

Folder BrowserSetting(std::string_view product, std::string_view name) {
    const RegistryKey key = RegistryKey(HKEY_LOCAL_MACHINE, "Software\\Netscape") / product;
    const auto version = key.String("CurrentVersion");
    return version ? (key / *version / "Main").String(name) : std::nullopt;
}

// Judged by name, as a user may well keep one of these folders elsewhere behind a link.
Folder IfUsersOwn(const Folder& written) {
    if (!written) return std::nullopt;
    const std::string root = platform::AbsolutePath(platform::UserDataFolder());
    std::string folder = platform::AbsolutePath(platform::ResolvePath(*written, root));
    return folder.starts_with(root + '/') ? Folder(std::move(folder)) : std::nullopt;
}

struct PathVariable {
    std::string_view name;
    Folder (*folder)();
};

constexpr PathVariable kPathVariables[] = {
    {"%Tandrelle%", [] { return Append(CommonFilesFolder(), "/Vellastrom"); }},
    {"%ActiveX%", [] { return (SystemSettings() / "Internet Settings").String("ActiveXCache"); }},
    {"%Netscape%", [] { return BrowserSetting("Netscape Navigator", "Plugins Directory"); }},
    {"%Netscape6%", [] { return Append(BrowserSetting("Netscape 6", "Install Directory"), "Plugins"); }},
    {"%System%", [] { return Folder("System"); }},
};

bool IsPlainAbsolute(std::string_view name) {
    if (!name.starts_with('/') || HasControlCharacter(name)) return false;
    return std::ranges::none_of(platform::Split(name.substr(1), '/'),
                                [](std::string_view step) { return step.empty() || step == "." || step == ".."; });
}

bool IsLink(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Whether a step from the folder down to the name, which lies below it, is a link.
bool HasLinkBelow(const std::string& folder, std::string_view name, bool isFolder) {
    const std::vector<std::string_view> steps = platform::Split(name.substr(folder.size() + 1), '/');
    std::string part = folder;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        if (step + 1 == steps.size() && !isFolder) break;
        part = platform::Concat(part, "/", steps[step]);
        if (IsLink(part)) return true;
    }
    return false;
}

}  // namespace

bool IsConfinedPath(std::string_view path) {
    return !path.empty() && !path.starts_with('/') && !path.starts_with('\\') && path.find("..") == npos &&
           path.find(':') == npos && !HasControlCharacter(path);
}

bool IsBareFileName(std::string_view name) {
    return IsConfinedPath(name) && name.find_first_of("/\\?#%") == npos;
}

bool IsKeyName(std::string_view name) {
    return !name.empty() && name.find('\\') == npos && !HasControlCharacter(name);
}

bool IsExtensionKey(std::string_view name) {
    return IsKeyName(name) && name.starts_with('.');
}

bool HasPathVariable(std::string_view target) {
    return target.starts_with('%') && target.find('%', 1) != npos;
}

std::string_view UnsolvePath(std::string_view target) {
    if (!HasPathVariable(target)) return target;
    const std::string_view rest = target.substr(target.find('%', 1) + 1);
    return rest.substr(rest.starts_with('\\') || rest.starts_with('/') ? 1 : 0);
}

namespace {

thread_local cSolvedFolders* t_solvedFolders = nullptr;

}  // namespace

cSolvedFolders::cSolvedFolders() : m_outer(std::exchange(t_solvedFolders, this)) {}

cSolvedFolders::~cSolvedFolders() {
    t_solvedFolders = m_outer;
}

Folder cSolvedFolders::FolderOf(std::size_t variable) {
    const auto lookUp = [variable] { return IfUsersOwn(kPathVariables[variable].folder()); };
    if (!t_solvedFolders) return lookUp();
    const auto [known, added] = t_solvedFolders->m_folders.try_emplace(variable);
    if (added) known->second = lookUp();
    return known->second;
}

std::optional<tSolvedPath> SolvePath(std::string_view target) {
    for (std::size_t index = 0; index < std::size(kPathVariables); ++index) {
        const PathVariable& variable = kPathVariables[index];
        if (!platform::StartsWithNoCase(target, variable.name)) continue;
        const Folder folder = cSolvedFolders::FolderOf(index);
        if (folder) return tSolvedPath{*folder, platform::ResolvePath(UnsolvePath(target), *folder)};
    }
    return std::nullopt;
}

std::optional<std::string> CommonFilesFolder() {
    return IfUsersOwn(SystemSettings().String("CommonFilesDir"));
}

namespace {

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether the folder is missing, and the nearest name above it that is there is a folder rather than a link, which
// could lead nowhere.
bool IsMissingUnderFolder(const std::string& folder) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) == 0 || errno != ENOENT) return false;
    for (std::string_view part = platform::FolderOf(folder); !part.empty(); part = platform::FolderOf(part)) {
        if (lstat(std::string(part).c_str(), &status) == 0) return S_ISDIR(status.st_mode);
        if (errno != ENOENT || part == "/") return false;
    }
    return false;
}

// What is certain without resolving any link: the folder is one, and the path names plain steps below it of which none
// is a link, so that its real place is the same steps below the folder's; or the folder is missing, and so is all
// below it. Then the path stays in its folder.
bool StaysPlainlyInFolder(const tSolvedPath& target) {
    const std::string_view path = target.path;
    const std::string& folder = target.folder;
    if (folder.empty() || !path.starts_with(folder) || path.size() <= folder.size() + 1 ||
        (path[folder.size()] != '/' && !folder.ends_with('/'))) {
        return false;
    }
    const std::string_view below = path.substr(folder.size() + (folder.ends_with('/') ? 0 : 1));
    const std::vector<std::string_view> steps = platform::Split(below, '/');
    if (std::ranges::any_of(steps, [](std::string_view step) { return step.empty() || step == "." || step == ".."; })) {
        return false;
    }
    if (!IsDirectory(folder)) return IsMissingUnderFolder(folder);
    std::string part = folder;
    for (const std::string_view step : steps) {
        part = platform::JoinPath(part, step);
        struct stat status {};
        if (lstat(part.c_str(), &status) != 0) return errno == ENOENT;  // nothing lies below a missing name
        if (S_ISLNK(status.st_mode)) return false;
    }
    return true;
}

}  // namespace

bool StaysInFolder(const tSolvedPath& target) {
    if (StaysPlainlyInFolder(target)) return true;
    std::error_code pathError;
    std::error_code folderError;
    const fs::path real = fs::weakly_canonical(target.path, pathError);
    const fs::path realFolder = fs::weakly_canonical(target.folder, folderError);
    if (pathError || folderError) return false;
    // A link that is left over points at nothing yet, and writing through it would create that.
    std::error_code missing;
    for (fs::path part = real; part.has_relative_path(); part = part.parent_path()) {
        if (fs::is_symlink(part, missing)) return false;
    }
    return real.native().starts_with(realFolder.native() + '/');
}

std::vector<std::string> InstallationFolders() {
    std::vector<std::string> folders;
    const auto add = [&folders](Folder folder) {
        if (!folder) return;
        // As a name below it is joined to it.
        while (folder->size() > 1 && folder->ends_with('/')) folder->pop_back();
        folders.push_back(*folder);
        std::error_code unresolved;
        const fs::path real = fs::canonical(*folder, unresolved);
        if (!unresolved && real != *folder) folders.push_back(real);
    };
    for (const PathVariable& variable : kPathVariables) add(IfUsersOwn(variable.folder()));
    return folders;
}

bool IsInstallationName(std::string_view name, bool isFolder, const std::vector<std::string>& folders) {
    if (!IsPlainAbsolute(name)) return false;
    return std::ranges::any_of(folders, [&](const std::string& folder) {
        return IsPlainAbsolute(folder) && name.starts_with(folder + '/') && !HasLinkBelow(folder, name, isFolder);
    });
}

bool IsControlCharacter(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == '\x7F';
}

}  // namespace engine
