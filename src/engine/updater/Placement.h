// Putting an update's files in place and taking them away. The paths have been checked for confinement.
#pragma once

#include <platform/Text.h>
#include <platform/Types.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Replaces a downloaded file by its unpacked content. After a failure the file is as it was.
bool DecompressInPlace(const std::string& path);

// The file that placing at `path` replaces: the folder with its links resolved, and the name itself, as a placement
// replaces a link rather than follow it. Two places that are equal ignoring case are one target, since a name that is
// missing is looked for again ignoring case.
std::string PlacementOf(const std::string& path);

enum class Placed {
    No,
    Yes,
    AfterRestart,  // the target is a loaded library; the old one waits under its name ending in '~'
};

// The changes of one update to files. Each can be undone until they are committed, and those that are not are undone,
// in reverse, when the object goes: a failed update leaves the files and folders as they were. Every file that is
// written or kept aside gets a name of its own, and an undo only puts back the very file that it took away.
class cFileChanges : platform::NonCopyable {
public:
    ~cFileChanges();

    // Creates a folder and those above it that are missing.
    bool MakeFolders(const std::string& folder);
    // Writes a downloaded file beside its target, making the folders on the way. The target must be a file that may
    // be replaced, or be missing. Returns the new file's path, or nothing.
    std::optional<std::string> Stage(const std::string& download, const std::string& target);
    // Puts a staged file in the target's place; the old one is kept aside until the changes are committed. A target
    // that was placed before by these changes is refused.
    Placed Place(const std::string& staged, const std::string& target);
    // Takes the file away, or has it deleted at the next start when that fails.
    bool Remove(const std::string& path);

    // Drops what was kept aside for undoing.
    void Commit();

private:
    // A loaded library's old file, under the target's name with its last character replaced by '~'.
    bool KeepLoadedAside(const std::string& target);

    std::vector<std::function<void()>> m_undo;
    std::vector<std::function<void()>> m_commit;
    std::set<std::string, platform::LessNoCase> m_placed;
};

// Deletes the files that had to wait for a new start, as far as they are no longer in use.
void RemovePendingFiles();

}  // namespace engine
