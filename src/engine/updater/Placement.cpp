#include "updater/Placement.h"

#include <engine/Package.h>
#include <platform/Files.h>
#include <platform/Messages.h>
#include <platform/Module.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>
#include <tuple>

#include "core/Installation.h"
#include "updater/Confinement.h"
#include "updater/Registration.h"
#include "updater/StreamUnpacker.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What the names beside a target are for.
constexpr std::string_view kStaged = "new";
constexpr std::string_view kKept = "old";
constexpr std::size_t kPieceBytes = 64 << 10;

// One value for each file, named by its path.
platform::RegistryKey PendingRemovals() {
    return EngineKey() / names::kPendingRemovals;
}

bool RemoveNow(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool RemoveLater(const std::string& path) {
    return Succeeded(PendingRemovals().Set(path, path));
}

// Removes each name, on a few threads when there are many: removals from one folder wait for each other, but those from
// others need not. Says which could be removed.
std::vector<char> RemoveEach(const std::vector<std::string>& names) {
    constexpr std::size_t kAtOnce = 16;
    constexpr std::size_t kNamesEach = 64;
    std::vector<char> removed(names.size());
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t at = next++; at < names.size(); at = next++) removed[at] = RemoveNow(names[at]);
    };
    {
        std::vector<std::jthread> helpers;
        try {
            while (helpers.size() + 1 < std::min(kAtOnce, names.size() / kNamesEach)) helpers.emplace_back(work);
        } catch (const std::system_error&) {  // without a thread, those there are do the work
        }
        work();
    }
    return removed;
}

// A file kept aside that is no longer needed; one that cannot go now goes at the next start.
bool Drop(const std::string& kept) {
    return RemoveNow(kept) || RemoveLater(kept);
}

bool Rename(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

// A name beside the path that no other file of this process has had.
std::string Beside(const std::string& path, std::string_view purpose) {
    static std::atomic<unsigned> counter = 0;
    return platform::Concat(path, '.', std::to_string(getpid()), '-', std::to_string(++counter), '.', purpose, '~');
}

// Whether Beside can have given the name to the path for that purpose.
bool IsNameBeside(std::string_view name, std::string_view path, std::string_view purpose) {
    if (!name.starts_with(path)) return false;
    std::string_view rest = name.substr(path.size());
    const auto take = [&rest](std::string_view text) {
        if (!rest.starts_with(text)) return false;
        rest.remove_prefix(text.size());
        return true;
    };
    const auto number = [&rest] {
        const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        rest.remove_prefix(digits);
        return digits > 0;
    };
    return take(".") && number() && take("-") && number() && take(".") && take(purpose) && take("~") && rest.empty();
}

// Where a loaded library's old file waits for the next start.
std::string AsideOf(const std::string& target) {
    std::string aside = target;
    aside.back() = '~';
    return aside;
}

}  // namespace

// Under a name that must be new, flushed, so that a crash can only leave it under that name.
bool WriteNewFile(const std::string& path, platform::ByteSpan content) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) return false;
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        content = content.subspan(static_cast<std::size_t>(written));
    }
    const bool whole = content.empty() && fsync(file) == 0;
    if (close(file) != 0 || !whole) {
        RemoveNow(path);
        return false;
    }
    return true;
}

bool FlushFolder(const std::string& folder) {
    const int entries = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (entries < 0) return errno == ENOENT;
    const bool flushed = fsync(entries) == 0;
    close(entries);
    return flushed;
}

namespace {

// Those that hold the changes' names, and those above the folders that they make.
std::set<std::string> FoldersOf(const std::vector<tPlannedChange>& changes) {
    std::set<std::string> folders;
    for (const tPlannedChange& change : changes) {
        folders.emplace(platform::FolderOf(change.path));
        // A folder that was made is found through the one above it.
        for (const std::string& made : change.folders) folders.emplace(platform::FolderOf(made));
    }
    return folders;
}

// All at once.
bool FlushFolders(const std::set<std::string>& folders, cFlusher& flusher, std::string* blocked = nullptr) {
    for (const std::string& folder : folders) flusher.AddFolder(folder);
    return flusher.Wait(blocked);
}

bool FlushFolders(const std::vector<tPlannedChange>& changes, std::string* blocked) {
    cFlusher flusher;
    return FlushFolders(FoldersOf(changes), flusher, blocked);
}

// Keeps the first name that stood in the way.
bool Done(bool done, const std::string& name, std::string* blocked) {
    if (!done && blocked && blocked->empty()) *blocked = name;
    return done;
}

// Only while the name still stands for the file that was put there.
void RemoveIfStill(const std::string& path, std::optional<FileId> file) {
    if (file && IdentityOf(path) == file) RemoveNow(path);
}

// Gives the original, kept aside under a second name, its own name again. Where both names are links of it already, a
// rename would do nothing and leave the second name behind; and what is no longer the original is not put back.
// False when the original is still under the second name.
bool PutBack(const std::string& kept, const std::string& path, FileId original) {
    if (IdentityOf(kept) != original) return true;
    return IdentityOf(path) == original ? RemoveNow(kept) : Rename(kept, path);
}

// The folders from `folder` up that do not exist, the deepest first.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path part = folder; part.has_relative_path() && !fs::exists(part, error); part = part.parent_path()) {
        missing.push_back(part);
    }
    return missing;
}

}  // namespace

std::optional<FileId> IdentityOf(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

// What is kept aside is what stood at the name when the update changed it, and goes back. Otherwise the name was not
// changed, or it stood for nothing and may hold the file placed there, which goes; a file at a name that the update
// had not given its new file yet, while its staged one is still there, is not the update's.
bool RollBack(const std::vector<tPlannedChange>& changes, std::string* blocked) {
    bool whole = true;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const bool staged = !change->staged.empty() && IdentityOf(change->staged);
        if (const auto kept = change->kept.empty() ? std::nullopt : IdentityOf(change->kept)) {
            whole = Done(PutBack(change->kept, change->path, *kept), change->path, blocked) && whole;
        } else if (!change->kept.empty() && !change->original && !staged) {
            whole = Done(RemoveNow(change->path), change->path, blocked) && whole;
        }
        if (staged) whole = Done(RemoveNow(change->staged), change->staged, blocked) && whole;
    }
    // A folder that someone else has put a file in stays, and so does a link that stands in for one.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        for (const std::string& folder : change->folders) rmdir(folder.c_str());
    }
    // What was put back must stay so once the record that tells of it is gone.
    return FlushFolders(changes, blocked) && whole;
}

tRecordScope RecordScope() {
    return {InstallationFolders(), ProbeFolder()};
}

std::optional<tPlannedChange> Confined(tPlannedChange change, const tRecordScope& scope) {
    const auto allowed = [&scope](const std::string& name, bool isFolder) {
        return IsInstallationName(name, isFolder, scope.folders) || name == scope.probe;
    };
    // The probe lies beside the installation, not in it: an update only makes that folder and takes it away, and keeps
    // nothing aside or staged under its name.
    const bool probe = change.path == scope.probe;
    if (!allowed(change.path, false) || (probe && !(change.kept.empty() && change.staged.empty())) ||
        !(change.kept.empty() || IsNameBeside(change.kept, change.path, kKept)) ||
        !(change.staged.empty() || IsNameBeside(change.staged, change.path, kStaged))) {
        return std::nullopt;
    }
    // Both names are plain, so a prefix of the text is one of the steps.
    std::erase_if(change.folders, [&](const std::string& folder) {
        return !allowed(folder, true) || !(change.path == folder || change.path.starts_with(folder + '/'));
    });
    return change;
}

bool Finish(const std::vector<tPlannedChange>& changes, std::string* blocked) {
    bool whole = true;
    for (const tPlannedChange& change : changes) {
        if (!change.staged.empty()) whole = Done(RemoveNow(change.staged), change.staged, blocked) && whole;
        if (!change.kept.empty()) whole = Done(Drop(change.kept), change.kept, blocked) && whole;
    }
    return FlushFolders(changes, blocked) && whole;
}

std::string PlacementOf(const std::string& path) {
    return cPlacements().Of(path);
}

std::string cPlacements::Of(const std::string& path) {
    fs::path place(path);
    // "a/b/" and "a/b/." stand for "a/b".
    while (place.has_relative_path() && (place.filename().empty() || place.filename() == ".")) {
        place = place.parent_path();
    }
    std::error_code unresolved;
    if (place.filename() == "..") return fs::weakly_canonical(place, unresolved);
    const auto [known, added] = m_folders.try_emplace(place.parent_path());
    if (added) {
        const fs::path folder = fs::weakly_canonical(place.parent_path(), unresolved);
        if (!unresolved) known->second = folder;
    }
    return known->second ? fs::path(*known->second) / place.filename() : place.lexically_normal();
}

namespace {

// Packed or not, piece by piece.
bool UnpackFile(int download, int output) {
    cStreamUnpacker unpacker(std::nullopt, [output](platform::ByteSpan content) { return WriteAll(output, content); });
    std::vector<std::uint8_t> piece(kPieceBytes);
    while (true) {
        const ssize_t read = ::read(download, piece.data(), piece.size());
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        if (read == 0) return unpacker.End();
        if (!unpacker.Take(platform::ByteSpan(piece.data(), static_cast<std::size_t>(read)))) return false;
    }
}

}  // namespace

// The content goes to a new file beside, which takes the name once it is whole.
bool DecompressInPlace(const std::string& path) {
    const int download = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (download < 0 || fstat(download, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (download >= 0) close(download);
        return false;
    }
    const platform::ScopeExit closeDownload([download] { close(download); });
    char mark[2] = {};
    if (pread(download, mark, sizeof mark, 0) != sizeof mark || std::string_view(mark, sizeof mark) != "ZL") {
        return true;
    }
    const std::string unpacked = Beside(path, kStaged);
    const int output = open(unpacked.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (output < 0) return false;
    platform::ScopeExit removeUnpacked([&] { RemoveNow(unpacked); });
    const bool whole = UnpackFile(download, output) && fsync(output) == 0;
    if (close(output) != 0 || !whole || !Rename(unpacked, path)) return false;
    removeUnpacked.Dismiss();
    return true;
}

bool WriteAll(int file, platform::ByteSpan content) {
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content = content.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// What the undo puts back is flushed by the record's rollback, which follows.
cFileChanges::~cFileChanges() {
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) (*undo)();
}

bool cFileChanges::MakeFolders(const std::string& folder) {
    m_missingWhilePlanning.clear();
    // The update makes folders and takes none away; one that someone else took away fails the file put in it.
    if (m_present.contains(folder)) return true;
    if (const std::vector<fs::path> missing = MissingFolders(folder); !missing.empty()) {
        m_placements = {};
        m_undo.emplace_back([missing] {
            std::error_code ignored;
            for (const fs::path& made : missing) fs::remove(made, ignored);
        });
        if (Failed(platform::CreateFolders(folder))) return false;
    }
    m_present.insert(folder);
    return true;
}

std::optional<std::string> cFileChanges::Stage(const std::string& target, const Filler& fill) {
    std::error_code ignored;
    const fs::file_status status = fs::status(target, ignored);
    if (fs::exists(status) && (!fs::is_regular_file(status) || access(target.c_str(), W_OK) != 0)) return std::nullopt;
    if (!Allows(target)) return std::nullopt;

    if (!MakeFolders(std::string(platform::FolderOf(target)))) return std::nullopt;

    std::string staged = NameBeside(target, kStaged);
    // A name in use can only be another's file.
    const int file = open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    struct stat made {};
    if (file < 0) return std::nullopt;
    const bool opened = fstat(file, &made) == 0;
    const std::optional<FileId> written = opened ? std::optional(FileId{made.st_dev, made.st_ino}) : std::nullopt;
    m_undo.emplace_back([staged, written] { RemoveIfStill(staged, written); });
    const auto mode = static_cast<mode_t>(status.permissions()) & 07777;
    const bool sameMode = !fs::exists(status) || (made.st_mode & 07777) == mode;
    bool whole = opened && (sameMode || fchmod(file, mode) == 0) && fill(file, staged);
    // It goes to the disk while the next one is fetched.
    if (whole) m_flusher.WriteAhead(file);
    whole = close(file) == 0 && whole;
    if (!whole) {
        RemoveIfStill(staged, written);
        return std::nullopt;
    }
    m_written.emplace(staged, *written);
    return staged;
}

Placed cFileChanges::Place(const std::string& staged, const std::string& target) {
    m_missingWhilePlanning.clear();
    // The second would take the first one's file aside as the original.
    if (!Allows(target) || !m_placed.insert(m_placements.Of(target)).second) return Placed::No;
    // An earlier removal that had to wait must not take the new file with it.
    if (PendingRemovals().Value(target) && Failed(PendingRemovals().DeleteValue(target))) return Placed::No;

    const std::optional<FileId> original = IdentityOf(target);
    const bool loaded = original && platform::IsModuleLoaded(target);
    if (loaded && !KeepLoadedAside(target)) return Placed::No;
    if (original) {
        // A second name rather than a new one, so that the target is never missing.
        const std::string kept = NameBeside(target, kKept);
        if (link(target.c_str(), kept.c_str()) != 0) return Placed::No;
        m_undo.emplace_back([kept, target, original] { PutBack(kept, target, *original); });
        m_keptAside.push_back(kept);
    }
    if (!Rename(staged, target)) return Placed::No;
    if (auto written = m_written.extract(staged)) {
        written.key() = target;
        m_written.insert(std::move(written));
    }
    if (!original) m_undo.emplace_back([target, placed = IdentityOf(target)] { RemoveIfStill(target, placed); });
    return loaded ? Placed::AfterRestart : Placed::Yes;
}

// What an earlier update kept under that name is taken away first.
bool cFileChanges::KeepLoadedAside(const std::string& target) {
    const std::string aside = AsideOf(target);
    if (aside == target || !Allows(aside) || !Remove(aside) || link(target.c_str(), aside.c_str()) != 0) return false;
    m_undo.emplace_back([aside, file = IdentityOf(aside)] { RemoveIfStill(aside, file); });
    return RemoveLater(aside);
}

bool cFileChanges::Remove(const std::string& path) {
    const std::optional<FileId> original = IdentityOf(path);
    if (!original) return true;
    if (!Allows(path)) return false;
    m_placements = {};
    m_missingWhilePlanning.clear();
    m_present.clear();
    std::error_code ignored;
    const std::string kept = NameBeside(path, kKept);
    if (fs::is_directory(fs::symlink_status(path, ignored)) || IdentityOf(kept) || !Rename(path, kept)) {
        return RemoveLater(path);
    }
    m_undo.emplace_back([kept, path, original] { PutBack(kept, path, *original); });
    m_keptAside.push_back(kept);
    return true;
}

void cFileChanges::PlanPlacement(const std::string& target) {
    const std::optional<FileId> original = IdentityOf(target);
    // Only a file that is there can be a loaded library, which placing keeps aside.
    if (const std::string aside = AsideOf(target); aside != target && original && platform::IsModuleLoaded(target)) {
        PlanRemoval(aside);
    }
    Plan(target, original);
    tPlannedChange& placement = m_planned.back();
    placement.staged = Beside(target, kStaged);
    m_names.emplace(std::pair(target, kStaged), placement.staged);
    // Planning changes nothing, so what it found missing of a folder is missing for the next target in it too.
    const std::string folder(platform::FolderOf(target));
    auto [missing, added] = m_missingWhilePlanning.try_emplace(folder);
    if (added) {
        for (const fs::path& made : MissingFolders(folder)) missing->second.push_back(made);
    }
    placement.folders = missing->second;
}

void cFileChanges::PlanRemoval(const std::string& path) {
    Plan(path, IdentityOf(path));
}

void cFileChanges::Plan(const std::string& path, std::optional<FileId> original) {
    m_planned.push_back({.path = path, .original = original, .kept = Beside(path, kKept)});
    m_plannedPaths.insert(path);
    m_names.emplace(std::pair(path, kKept), m_planned.back().kept);
}

bool cFileChanges::Allows(const std::string& path) const {
    return m_planned.empty() || m_plannedPaths.contains(path);
}

void cFileChanges::PlanFolder(const std::string& folder) {
    tPlannedChange& change = m_planned.emplace_back(tPlannedChange{.path = folder, .original = IdentityOf(folder)});
    m_plannedPaths.insert(folder);
    for (const fs::path& missing : MissingFolders(folder)) change.folders.push_back(missing);
}

std::string cFileChanges::NameBeside(const std::string& path, std::string_view purpose) {
    // The first planned, as a path that is removed and placed again has two.
    const auto planned = m_names.lower_bound(std::pair(path, purpose));
    if (planned == m_names.end() || planned->first != std::pair(path, purpose)) return Beside(path, purpose);
    std::string name = std::move(planned->second);
    m_names.erase(planned);
    return name;
}

// All together, so that the update waits about as long as for one flush, and never for what other programs left
// unwritten.
bool cFileChanges::Flush() {
    for (const auto& [name, file] : m_written) m_flusher.AddFile(name, file);
    return FlushFolders(FoldersOf(m_planned), m_flusher);
}

// A committed update that the system loses before its kept files are gone from their folders is finished again from
// its record, so those folders are flushed before the record goes; a name left for the next start is in the registry,
// which flushes each change itself.
bool cFileChanges::Commit() {
    m_undo.clear();
    bool whole = true;
    std::set<std::string> folders;
    const std::vector<char> removed = RemoveEach(m_keptAside);
    for (std::size_t at = 0; at < m_keptAside.size(); ++at) {
        if (removed[at]) {
            folders.emplace(platform::FolderOf(m_keptAside[at]));
        } else {
            whole = RemoveLater(m_keptAside[at]) && whole;
        }
    }
    m_keptAside.clear();
    return FlushFolders(folders, m_flusher) && whole;
}

void ToErrorOutput(std::string_view text) {
    std::string line = platform::Concat("corvath: ", text, "\n");
    std::replace_if(line.begin(), line.end() - 1, IsControlCharacter, '?');
    std::cerr << line;
}

void RemovePendingFiles() {
    constexpr std::string_view kRefused =
        "A file that an update left to be removed when the engine starts, %1, is not removed, and no longer listed: "
        "only a name inside the engine's installation is removed, without a link on the way there.";
    const platform::RegistryKey pending = PendingRemovals();
    const std::vector<std::string> installation = InstallationFolders();
    for (const std::string& path : pending.ValueNames()) {
        const bool inside = IsInstallationName(path, false, installation);
        if (inside && (platform::IsModuleLoaded(path) || !RemoveNow(path))) continue;
        if (!inside) ToErrorOutput(platform::FormatMessage(kRefused, {path}));
        // An entry that cannot be dropped is met again at the next start, and does no harm.
        if (Failed(pending.DeleteValue(path))) return;
    }
    if (pending.Exists() && pending.ValueNames().empty() && pending.SubKeys().empty()) std::ignore = pending.Delete();
}

}  // namespace engine
