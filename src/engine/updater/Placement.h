// Putting an update's files in place and taking them away. The paths have been checked for confinement.
#pragma once

#include <platform/Types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Replaces a downloaded file by its unpacked content. After a failure the file is as it was.
bool DecompressInPlace(const std::string& path);

enum class Placed {
    No,
    Yes,
    AfterRestart,  // the target is a loaded library; the old one waits under its name ending in '~'
};

// The changes of one update to files. Each can be undone until they are committed, and those that are not are undone,
// in reverse, when the object goes: a failed update leaves the files and folders as they were.
class cFileChanges : platform::NonCopyable {
public:
    ~cFileChanges();

    // Creates a folder and those above it that are missing.
    bool MakeFolders(const std::string& folder);
    // Writes a downloaded file beside its target, making the folders on the way. The target must be a file that may
    // be replaced, or be missing. Returns the new file's path, or nothing.
    std::optional<std::string> Stage(const std::string& download, const std::string& target);
    // Puts a staged file in the target's place; the old one is kept aside until the changes are committed.
    Placed Place(const std::string& staged, const std::string& target);
    // Takes the file away, or has it deleted at the next start when that fails.
    bool Remove(const std::string& path);

    // Drops what was kept aside for undoing.
    void Commit();

private:
    std::string Beside(const std::string& path, std::string_view purpose) const;

    std::vector<std::function<void()>> m_undo;
    std::vector<std::function<void()>> m_commit;
};

// Deletes the files that had to wait for a new start, as far as they are no longer in use.
void RemovePendingFiles();

}  // namespace engine
