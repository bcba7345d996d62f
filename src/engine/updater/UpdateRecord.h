// The record that lets the next process roll back or finish an update whose own process died part way.
//
// There is one for the installation, beside the user's registry, from before an update changes anything until after it
// has ended. It is plain text, one entry a line, its fields separated by tabs; '%', tabs, line ends and the other
// control characters are written as '%' and two hexadecimal digits. The lines, in order:
//
//     update   pending, or committed once every change is made
//     change   path, device:inode of the file there ("-" for none), where it is kept, where the new one is staged
//              (empty for a removal)
//     folder   path of one that the change above makes
//     key      path of a registry key as it was, followed by its values and subkeys; "nokey" for one that was missing
//     subkey   path below that key
//     value    name, "text", "number" or "bytes" (in hexadecimal), data: of the key or subkey above
#pragma once

#include <platform/Types.h>

#include <vector>

#include "updater/Placement.h"
#include "updater/RegistryBackup.h"

namespace engine {

// Held by the process that updates the installation. The system drops it when that process ends, however it ends.
// Another process that asks for it meanwhile does not get it, and does not wait either.
class cUpdateLock : platform::NonCopyable {
public:
    cUpdateLock();
    ~cUpdateLock();

    explicit operator bool() const { return m_file >= 0; }

private:
    int m_file = -1;
};

// The record of the update under way. When the object goes, once the update has undone or committed its changes, the
// record is gone over as the next process would, and removed unless something of it could not be done.
class cUpdateRecord : platform::NonCopyable {
public:
    cUpdateRecord() = default;
    ~cUpdateRecord();

    // Writes down, and flushes, what the update will change and the registry as it is, before the first change.
    [[nodiscard]] bool Write(const std::vector<tPlannedChange>& changes, const cRegistryBackup::Copies& registry);
    // From now on the update is finished rather than rolled back.
    [[nodiscard]] bool Commit(const std::vector<tPlannedChange>& changes);

private:
    bool m_written = false;
    bool m_committed = false;
};

// Rolls back an update that a process left before it committed, files and registry alike, or finishes one that it had
// committed; either way what it staged and kept aside goes, and so does the record once all that is done. True when no
// record is left.
bool RecoverUpdate(const cUpdateLock& held);
// The same, when the engine starts, unless another process is updating.
void RecoverUpdateOnStart();

}  // namespace engine
