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

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "updater/Placement.h"
#include "updater/RegistryBackup.h"

namespace engine {

// The record's name, and the most that it may hold: an update whose record would be larger is refused, as the next
// process could not read it back.
std::string RecordPath();
inline constexpr std::uint64_t kLargestRecord = std::uint64_t{64} << 20;

// Tells the user, in a text of its own, what keeps the record or its lock from doing their work.
using Complaint = std::function<void(std::string_view text)>;

// Held by the process that updates the installation. The system drops it when that process ends, however it ends.
// Another process that asks for it meanwhile does not get it, and does not wait either.
class cUpdateLock : platform::NonCopyable {
public:
    cUpdateLock();
    ~cUpdateLock();

    explicit operator bool() const { return m_file >= 0; }
    // Why it is not held: another process holds it, or the name is no file of its own.
    const std::string& Refusal() const { return m_refusal; }

private:
    int m_file = -1;
    std::string m_refusal;
};

// The record of the update under way. When the object goes, once the update has undone or committed its changes, the
// record is gone over as the next process would, and removed unless something of it could not be done.
class cUpdateRecord : platform::NonCopyable {
public:
    explicit cUpdateRecord(Complaint complain) : m_complain(std::move(complain)) {}
    ~cUpdateRecord();

    // Whether a record of the changes and the registry would be small enough to be read back; when not, that is told.
    // An update asks before it fetches anything, with the registry as it is then.
    [[nodiscard]] bool Fits(const std::vector<tPlannedChange>& changes, const cRegistryBackup::Copies& registry) const;
    // Writes down, and flushes, what the update will change and the registry as it is, before the first change.
    [[nodiscard]] bool Write(const std::vector<tPlannedChange>& changes, const cRegistryBackup::Copies& registry);
    // From now on the update is finished rather than rolled back.
    [[nodiscard]] bool Commit(const std::vector<tPlannedChange>& changes);
    // The committed changes are finished, and what they kept aside is gone: the record goes without being read back.
    void Finished();

private:
    // Writes the record in place of the last one; false, and told, when it is too large or cannot be written.
    bool Save(std::string_view text) const;

    Complaint m_complain;
    bool m_written = false;
    bool m_committed = false;
};

// Rolls back an update that a process left before it committed, files and registry alike, or finishes one that it had
// committed; either way what it staged and kept aside goes, and so does the record once all that is done. True when no
// record is left. A record that cannot be read may name files that are half in place: it is kept aside, for the next
// update to find the files that are older than they should be, and that is told. So is what keeps a record that is read
// from being done.
bool RecoverUpdate(const cUpdateLock& held, const Complaint& complain);
// The same, when the engine starts, unless another process is updating; what cannot be done goes to the error output.
void RecoverUpdateOnStart();

}  // namespace engine
