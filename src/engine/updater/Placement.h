// Putting an update's files in place and taking them away. The paths have been checked for confinement.
#pragma once

#include <platform/Text.h>
#include <platform/Types.h>

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "updater/Flusher.h"

namespace engine {

// Writes a file under a name that must be new, and flushes it, so that a crash can only leave it under that name. A
// link there is not followed.
bool WriteNewFile(const std::string& path, platform::ByteSpan content);
// Makes what happened to the names in the folder last through a crash of the system; true when there is no folder.
bool FlushFolder(const std::string& folder);

// Replaces a downloaded file by its unpacked content. After a failure the file is as it was.
bool DecompressInPlace(const std::string& path);

// Writes the whole content to an open file.
bool WriteAll(int file, platform::ByteSpan content);

// The file that placing at `path` replaces: the folder with its links resolved, and the name itself, as a placement
// replaces a link rather than follow it. Two places that are equal ignoring case are one target, since a name that is
// missing is looked for again ignoring case.
std::string PlacementOf(const std::string& path);
// The same for many paths while nothing changes, resolving the links of each folder once.
class cPlacements {
public:
    std::string Of(const std::string& path);

private:
    std::map<std::string, std::optional<std::string>> m_folders;  // with their links resolved, if they could be
};

// What the name itself stands for: a symbolic link is not followed, as the changes move names.
std::optional<FileId> IdentityOf(const std::string& path);

// What an update may do to one name, fixed before it does anything, so that the change can be written down first and
// be undone or finished by a later process.
struct tPlannedChange {
    std::string path;
    std::optional<FileId> original;    // what the name stood for when the change was planned
    std::string kept;                  // where that is kept aside
    std::string staged;                // for a placement: where the new file is written first
    std::vector<std::string> folders;  // for a placement: those that it makes, the deepest first
};

// Puts back, in reverse, what the changes took away, and takes away what they staged, placed and made. What is at a
// name then is the file that was there when the update changed it, or nothing, and the folders of the names are flushed
// so that it stays so once the record that tells of the changes is gone. False when something could not be put back or
// taken away, or a folder could not be flushed: the same call may then be made again, and `blocked` names the first
// that stood in the way.
[[nodiscard]] bool RollBack(const std::vector<tPlannedChange>& changes, std::string* blocked = nullptr);
// Where a record may act: the folders where packages place files, and the one that shows whether an update may write.
struct tRecordScope {
    std::vector<std::string> folders;
    std::optional<std::string> probe;
};
tRecordScope RecordScope();
// The change as far as planning can have made it for the installation: nothing unless its path lies in the scope and
// its kept and staged names beside it; of its folders, only those in the scope and above the path.
std::optional<tPlannedChange> Confined(tPlannedChange change, const tRecordScope& scope);
// Removes what the changes staged and kept aside, once all of them are made, or has it removed at the next start; false
// when that failed, with `blocked` as above.
[[nodiscard]] bool Finish(const std::vector<tPlannedChange>& changes, std::string* blocked = nullptr);

enum class Placed {
    No,
    Yes,
    AfterRestart,  // the target is a loaded library; the old one waits under its name ending in '~'
};

// The changes of one update to files. Each can be undone until they are committed, and those that are not are undone,
// in reverse, when the object goes: a failed update leaves the files and folders as they were. Every file that is
// written or kept aside gets a name of its own, and an undo only puts back the very file that it took away. Once
// changes are planned, only those are made.
//
// Only what the changes wrote is flushed, all of it at once: each staged file, and the folders of the changes' names.
// An undo is not flushed here: the update's record names the same changes, and the record's own rollback flushes their
// folders before the record goes.
class cFileChanges : platform::NonCopyable {
public:
    ~cFileChanges();

    // Fixes the names that placing a file at `target`, or removing `path`, will give files. An update plans each of
    // its changes in the order in which it makes them, removals first, and writes them down before it makes the first.
    void PlanPlacement(const std::string& target);
    void PlanRemoval(const std::string& path);
    // A folder, with those above it that are missing, that something else makes and takes away again.
    void PlanFolder(const std::string& folder);
    const std::vector<tPlannedChange>& Planned() const { return m_planned; }

    // Creates a folder and those above it that are missing.
    bool MakeFolders(const std::string& folder);
    // Writes what `fill` writes to the open file beside its target, making the folders on the way; `fill` is only
    // called for a target that is a file that may be replaced, or is missing. Returns the new file's path, or nothing,
    // and then nothing stays under it. The file is flushed with the changes, by `Flush`.
    using Filler = std::function<bool(int file, const std::string& staged)>;
    std::optional<std::string> Stage(const std::string& target, const Filler& fill);
    // Puts a staged file in the target's place; the old one is kept aside until the changes are committed. A target
    // that was placed before by these changes is refused.
    Placed Place(const std::string& staged, const std::string& target);
    // Takes the file away, or has it deleted at the next start when that fails.
    bool Remove(const std::string& path);

    // Makes the staged files, the placements and the removals so far last through a crash of the system: flushes the
    // files, under the names they have now, the folders that hold the planned names and those above the folders made.
    [[nodiscard]] bool Flush();
    // Drops what was kept aside for undoing, and flushes the folders that it was dropped from; false when something
    // could not be dropped, or not even be left for the next start, or a flush failed.
    [[nodiscard]] bool Commit();

private:
    // A loaded library's old file, under the target's name with its last character replaced by '~'.
    bool KeepLoadedAside(const std::string& target);
    bool Allows(const std::string& path) const;
    void Plan(const std::string& path, std::optional<FileId> original);
    // The name planned for that use of the path, taken once; a change that was not planned gets a new one.
    std::string NameBeside(const std::string& path, std::string_view purpose);

    std::vector<std::function<void()>> m_undo;
    std::vector<std::string> m_keptAside;     // dropped by the commit
    std::map<std::string, FileId> m_written;  // each staged file, by where it is now
    std::set<std::string, platform::LessNoCase> m_placed;
    cPlacements m_placements;                                                // while no folder is made or removed
    std::map<std::string, std::vector<std::string>> m_missingWhilePlanning;  // the folders above each, until a change
    std::set<std::string> m_present;                                         // folders that were found or made
    std::vector<tPlannedChange> m_planned;
    std::set<std::string> m_plannedPaths;
    std::multimap<std::pair<std::string, std::string_view>, std::string> m_names;  // planned and not yet taken
    cFlusher m_flusher;
};

// Tells the error output, on a line of its own: a control character, which a name from a planted record or registry
// may hold, is written as '?'.
void ToErrorOutput(std::string_view text);

// Deletes the files that had to wait for a new start, as far as they are no longer in use. Wherever the list came from,
// only a name of the installation is removed: absolute, plain, strictly below a folder where packages place files and
// without a link on the way there. Any other is dropped from the list, and why goes to the error output, as the
// engine that starts has nobody else to tell.
void RemovePendingFiles();

}  // namespace engine
