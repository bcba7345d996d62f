#include "updater/NetUpdater.h"

#include <engine/Urls.h>
#include <platform/Files.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>
#include <platform/Transfer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <tuple>

#include "core/Installation.h"
#include "updater/Confinement.h"
#include "updater/FetchAhead.h"
#include "updater/Placement.h"
#include "updater/Registration.h"
#include "updater/RegistryBackup.h"
#include "updater/StreamUnpacker.h"
#include "updater/UpdateRecord.h"

namespace engine {
namespace {

constexpr std::string_view kDefaultSource = "https://www.vellastrom.example/download/player/win32-x86/";
constexpr std::string_view kEnginePackage = "install.zpk";
constexpr std::size_t kPieceBytes = 64 << 10;

// What the user is told of a package that is refused before anything is changed. %1 is the package's address.
constexpr std::string_view kPackageDamaged =
    "The engine cannot be updated: the package %1 cannot be unpacked, as it is damaged, cut off, or of another length "
    "than it states. Nothing was changed.";
// %2 says what in it is refused.
constexpr std::string_view kPackageRefused =
    "The engine cannot be updated: the package %1 is refused, as %2. Nothing was changed.";
// What the user is told of a target that an update cannot change after all. %1 is the target.
constexpr std::string_view kLinkOnTheWay =
    "The engine cannot be updated: the way to %1 now leads through a link out of the folder of its path variable, "
    "which an update does not follow. The installation is left as it was.";
constexpr std::string_view kCannotStage =
    "The engine cannot be updated: no file can be written for %1, as a folder or a file that may not be replaced "
    "stands there, or a folder on the way cannot be made. The installation is left as it was.";
constexpr std::string_view kCannotPlace =
    "The engine cannot be updated: %1 cannot be put in place. The installation is left as it was.";
constexpr std::string_view kCannotRemove =
    "The engine cannot be updated: %1 cannot be taken away. The installation is left as it was.";

bool IsLocal(std::string_view source) {
    return source.starts_with('/');
}

// Version 4: random but for six fixed bits.
GUID NewGuid() {
    std::random_device device;
    std::uniform_int_distribution<std::uint64_t> bits;
    return {(bits(device) & ~std::uint64_t{0xF000}) | 0x4000, bits(device) >> 2 | std::uint64_t{1} << 63};
}

tSolvedLists SolveTargets(const tPackageLists& lists) {
    tSolvedLists solved;
    for (const auto& [number, entry] : lists.fileAdds) solved.adds.emplace(number, SolvePath(entry.target));
    for (const auto& [number, path] : lists.fileRemoves) solved.removes.emplace(number, SolvePath(path));
    return solved;
}

std::string FileEntry(FileNumber number, std::string_view target) {
    return platform::Concat("entry ", std::to_string(number), " of its section Files, \"", target, '"');
}

// Nothing when every target stays in its folder; otherwise what the user is told of the first that does not.
std::optional<std::string> Unconfined(const tPackageLists& lists, const tSolvedLists& solved) {
    const auto leads = [](FileNumber number, std::string_view target) {
        return platform::Concat(FileEntry(number, target),
                                ", has a target that leads through a link out of the folder of its path variable");
    };
    for (const auto& [number, target] : solved.adds) {
        if (target && !StaysInFolder(*target)) return leads(number, lists.fileAdds.at(number).target);
    }
    for (const auto& [number, target] : solved.removes) {
        if (target && !StaysInFolder(*target)) return leads(number, lists.fileRemoves.at(number));
    }
    return std::nullopt;
}

// Two entries for one file would each be placed as if the other were not there. Nothing when there are none; otherwise
// what the user is told of the first two.
std::optional<std::string> SameFileTwice(const SolvedTargets& adds) {
    std::map<std::string, FileNumber, platform::LessNoCase> places;
    cPlacements placements;
    for (const auto& [number, target] : adds) {
        if (!target) continue;
        const auto [first, added] = places.try_emplace(placements.Of(target->path), number);
        if (!added) {
            return platform::Concat("entries ", std::to_string(first->second), " and ", std::to_string(number),
                                    " of its section Files name one file, ", first->first);
        }
    }
    return std::nullopt;
}

bool RemoveFiles(const tPackageLists& lists, cFileChanges& changes, const Complaint& complain) {
    return std::all_of(lists.fileRemoves.begin(), lists.fileRemoves.end(), [&](const auto& file) {
        const auto solved = SolvePath(file.second);
        if (!solved) return true;
        const bool stays = StaysInFolder(*solved);
        if (stays && changes.Remove(solved->path)) return true;
        complain(platform::FormatMessage(stays ? kCannotRemove : kLinkOnTheWay, {solved->path}));
        return false;
    });
}

// A file of a local source is read piece by piece, like a download.
bool ReadLocalFile(const std::string& path, std::uint64_t maxBytes,
                   const std::function<void(std::uint64_t)>& takeLength,
                   const std::function<bool(platform::ByteSpan)>& take) {
    const int file = open(platform::ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return false;
    const platform::ScopeExit closeFile([file] { close(file); });
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const auto length = static_cast<std::uint64_t>(status.st_size);
    if (length > maxBytes) return false;
    takeLength(length);
    std::vector<std::uint8_t> piece(kPieceBytes);
    for (std::uint64_t received = 0;;) {
        const ssize_t read = ::read(file, piece.data(), piece.size());
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0 || received + static_cast<std::uint64_t>(read) > maxBytes) return read == 0;
        received += static_cast<std::uint64_t>(read);
        if (!take(platform::ByteSpan(piece.data(), static_cast<std::size_t>(read)))) return false;
    }
}

// What an update that its process left part way became is what is installed.
tFileVer RecoveredVersion() {
    RecoverUpdateOnStart();
    return InstalledVersion();
}

// The permission checks write too, and what they write must not stay when the process dies before they undo it. The
// update flushes the folder that they made and took away with its own.
bool RecordProbes(cUpdateRecord& record, cFileChanges& changes) {
    if (const auto folder = ProbeFolder()) changes.PlanFolder(*folder);
    // The check's key is taken away in any case.
    return record.Write(changes.Planned(), {{ProbeKey(), std::nullopt}});
}

}  // namespace

cNetUpdater::cNetUpdater() : m_installedVersion(RecoveredVersion()) {
    SourcePath(std::nullopt);
    // A registry that cannot be written is reported by the installation; asking for versions works without the id.
    if (!EngineKey().Value(names::kUid)) std::ignore = EngineKey().Set(names::kUid, platform::ToText(NewGuid()));
}

tFileVer cNetUpdater::GetOnlineVersion() {
    const auto package = DownloadPackage(kEnginePackage);
    return package ? package->version : tFileVer{};
}

void cNetUpdater::SourcePath(std::optional<std::string_view> source) {
    m_source = source ? *source : EngineKey().String(names::kUpdateSource).value_or(std::string(kDefaultSource));
}

bool cNetUpdater::InstallComponent(ObjectId id) {
    const auto hex = [](std::uint32_t number) { return "0x" + platform::ToHex(number, 1, platform::HexCase::Lower); };
    return InternalUpdate(hex(id.classId) + '-' + hex(id.componentId) + ".zpk", {}, Scope::AllFiles);
}

bool cNetUpdater::Reinstall() {
    return InternalUpdate(kEnginePackage, {}, Scope::AllFiles);
}

bool cNetUpdater::Update() {
    return InternalUpdate(kEnginePackage, m_installedVersion, Scope::NewerFiles);
}

bool cNetUpdater::InternalUpdate(std::string_view packageName, const tFileVer& present, Scope scope) {
    Notify(&INetUpdateNotifier::OnConnect, m_source);
    bool succeeded = false;
    try {
        succeeded = InstallPackage(packageName, present, scope);
    } catch (const std::system_error& error) {  // from the file system
        Notify(&INetUpdateNotifier::OnError, cError(errors::CannotMapFile, error.what()));
    }
    Notify(&INetUpdateNotifier::OnDisconnect, succeeded, NeedRestart(), NeedReboot());
    return succeeded;
}

// The section "Winsock" offers an installer for network components that this system never lacks, and is not read.
bool cNetUpdater::InstallPackage(std::string_view packageName, const tFileVer& present, Scope scope) {
    const auto complain = [this](std::string_view text) { Complain(text); };
    const cUpdateLock lock;
    const cSolvedFolders folders;
    if (!lock) complain(lock.Refusal());
    if (!lock || !RecoverUpdate(lock, complain)) return false;
    const std::string url = UrlOf(packageName);
    const auto content = DownloadFile(url);
    if (!content) return false;
    const auto package = ReadPackage(*content);
    const auto refuse = [&](std::string_view what) {
        complain(platform::FormatMessage(kPackageRefused, {url, what}));
        return false;
    };
    if (!package) {
        complain(platform::FormatMessage(kPackageDamaged, {url}));
        return false;
    }
    if (package->version == tFileVer{}) return refuse("it states no version in its section Current");
    if (package->errorLibrary.empty()) return refuse("it names no error-text library in its section Current");
    // Once the record is, the changes are taken away before it goes.
    cUpdateRecord record(complain);
    cFileChanges changes;
    if (!RecordProbes(record, changes) || !MayInstall()) return false;
    if (CompareVersion(present, package->version) >= 0) return true;
    if (!package->lists) return refuse(package->refusal);
    const tPackageLists& lists = *package->lists;
    // Until the first removal, nothing changes what a target means.
    const tSolvedLists solved = SolveTargets(lists);
    if (const auto unconfined = Unconfined(lists, solved)) return refuse(*unconfined);
    if (const auto twice = SameFileTwice(solved.adds)) return refuse(*twice);

    // Everything that can fail on the way in is done before anything is removed, and a failure after that undoes
    // what was done. So does the next process, from the record, when this one dies part way.
    std::vector<MarkedFile> files = CheckLibVersion(lists, solved.adds, scope);
    PlanChanges(files, solved.removes, changes);
    // Each file is fetched to the name that it is staged under, which the record gives before the first byte arrives:
    // what a killed update fetched is taken away with the rest. The registry is kept as it is when the files are in,
    // but a record that would be too large with it as it is now is refused before anything is fetched.
    if (!record.Fits(changes.Planned(), cRegistryBackup::CopyOf(KeysTouched(lists))) ||
        !record.Write(changes.Planned(), {}) || !DownloadFiles(files, changes)) {
        return false;
    }
    cRegistryBackup registry(KeysTouched(lists));
    if (!record.Write(changes.Planned(), registry.Keys())) return false;
    bool needRestart = false;
    const bool succeeded = RemoveComponents(lists) && RemoveLinks(lists) && RemoveFiles(lists, changes, complain) &&
                           AddFiles(files, lists, changes, needRestart, complain) &&
                           RegInitTandrelle(package->errorLibrary) && AddComponents(lists) && AddLinks(lists);
    if (!succeeded || !changes.Flush() || !record.Commit(changes.Planned())) return false;
    registry.Commit();
    if (changes.Commit()) record.Finished();
    m_needRestart = m_needRestart || needRestart;
    return true;
}

std::vector<cNetUpdater::MarkedFile> cNetUpdater::CheckLibVersion(const tPackageLists& lists, const SolvedTargets& adds,
                                                                  Scope scope) {
    std::vector<MarkedFile> files;
    for (const auto& [number, entry] : lists.fileAdds) {
        const std::optional<tSolvedPath>& solved = adds.at(number);
        if (solved && (scope == Scope::AllFiles || entry.version > VersionOfFile(solved->path))) {
            files.push_back({number, &entry, *solved});
        }
    }
    return files;
}

// Every name that the update may change, in the order in which it changes them.
void cNetUpdater::PlanChanges(const std::vector<MarkedFile>& files, const SolvedTargets& removes,
                              cFileChanges& changes) {
    for (const auto& [number, solved] : removes) {
        if (solved) changes.PlanRemoval(solved->path);
    }
    for (const MarkedFile& file : files) changes.PlanPlacement(file.target.path);
}

bool cNetUpdater::DownloadFiles(std::vector<MarkedFile>& files, cFileChanges& changes) {
    std::uint64_t totalSize = 0;
    for (const MarkedFile& file : files) totalSize += file.entry->size;
    Notify(&INetUpdateNotifier::OnLibrariesInitiate, files.size(), totalSize);

    // A server is asked for the small files a few at a time, rather than a round trip for each.
    std::optional<cFetchAhead> ahead;
    if (!IsLocal(m_source)) {
        std::vector<cFetchAhead::tRequest> requests;
        for (const MarkedFile& file : files) {
            requests.push_back({UrlOf(file.entry->remoteName), file.entry->size});
        }
        ahead.emplace(std::move(requests));
    }

    for (std::size_t index = 0; index < files.size(); ++index) {
        MarkedFile& file = files[index];
        const std::string url = UrlOf(file.entry->remoteName);
        Notify(&INetUpdateNotifier::OnDownloadBegin, file.entry->name, file.entry->size, file.entry->text);
        if (!StaysInFolder(file.target)) {
            Complain(platform::FormatMessage(kLinkOnTheWay, {file.target.path}));
            return false;
        }
        // A file that arrives short, longer, in an encoding of the server's or damaged differs from the size that the
        // list gives it unpacked; no download is taken beyond what its packed form can be.
        std::string failure;
        auto staged = changes.Stage(file.target.path, [&](int output, const std::string& name) {
            cStreamUnpacker unpacker(file.entry->size,
                                     [&](platform::ByteSpan content) { return WriteAll(output, content); });
            const bool fetched = Fetch(
                url, PackedBound(file.entry->size), [&](platform::ByteSpan piece) { return unpacker.Take(piece); },
                ahead ? &*ahead : nullptr, index);
            const bool unpacked = unpacker.Take({}) && (!fetched || unpacker.End());
            failure = unpacked ? url : name;
            return fetched && unpacked;
        });
        if (!staged) {
            if (failure.empty()) {
                Complain(platform::FormatMessage(kCannotStage, {file.target.path}));
            } else {
                Notify(&INetUpdateNotifier::OnError, cError(errors::CannotOpenUrl, failure));
            }
            return false;
        }
        file.staged = std::move(*staged);
        Notify(&INetUpdateNotifier::OnDownloadEnd, true);
    }
    return true;
}

// The targets are confined again, as a removal may have changed what a name that is matched ignoring case means, and
// one that no longer means the planned file is refused.
bool cNetUpdater::AddFiles(const std::vector<MarkedFile>& files, const tPackageLists& lists, cFileChanges& changes,
                           bool& needRestart, const Complaint& complain) {
    const std::vector<FileNumber>& plugIns = lists.copiedPlugInAdds;
    for (const MarkedFile& file : files) {
        const auto fail = [&](std::string_view text) {
            complain(platform::FormatMessage(text, {file.target.path}));
            return false;
        };
        // Placing the others cannot, as no two targets are one ignoring case.
        if (!lists.fileRemoves.empty()) {
            const auto solved = SolvePath(file.entry->target);
            if (!solved || solved->path != file.target.path) return fail(kCannotPlace);
        }
        if (!StaysInFolder(file.target)) return fail(kLinkOnTheWay);
        const Placed placed = changes.Place(file.staged, file.target.path);
        if (placed == Placed::No) return fail(kCannotPlace);
        // That browser only looks for plug-ins when it starts.
        const bool isPlugIn = std::find(plugIns.begin(), plugIns.end(), file.number) != plugIns.end();
        if (placed == Placed::AfterRestart || isPlugIn) needRestart = true;
    }
    return true;
}

void cNetUpdater::Complain(std::string_view text) const {
    Notify(&INetUpdateNotifier::OnError, cError(text, errors::CannotCreateObject, Severity::Recoverable));
}

std::string cNetUpdater::UrlOf(std::string_view name) const {
    std::string url = m_source.substr(0, m_source.find_last_not_of('/') + 1) + '/';
    if (IsLocal(m_source)) return url.append(name);
    StringToURL(name, &url);
    return url;
}

bool cNetUpdater::Fetch(const std::string& url, std::uint64_t maxBytes, const Taker& take, cFetchAhead* ahead,
                        std::size_t index) {
    std::uint64_t expected = 0;
    std::uint64_t received = 0;
    const auto takeAndReport = [&](platform::ByteSpan piece) {
        received += piece.size();
        if (!take(piece)) return false;
        if (expected == 0) return true;
        const double percent = 100.0 * static_cast<double>(received) / static_cast<double>(expected);
        Notify(&INetUpdateNotifier::OnDownloadProgress, static_cast<float>(percent));
        return true;
    };
    const auto takeLength = [&](std::uint64_t length) { expected = length; };
    if (ahead) {
        if (const std::optional<bool> taken = ahead->Take(index, takeLength, takeAndReport)) return *taken;
    }
    if (IsLocal(m_source)) return ReadLocalFile(url, maxBytes, takeLength, takeAndReport);
    if (!platform::StartsWithNoCase(url, "https://")) return false;

    platform::TransferListener listener;
    listener.onResponse = [&](std::optional<std::uint64_t> length) {
        takeLength(length.value_or(0));
        return true;
    };
    listener.onData = takeAndReport;
    const auto result = platform::Download(url, {.schemes = "https", .maxBytes = maxBytes}, listener);
    return result.status == platform::TransferStatus::Complete;
}

std::optional<platform::Bytes> cNetUpdater::DownloadFile(const std::string& url) {
    platform::Bytes content;
    const bool fetched = Fetch(url, kMaxPackageBytes, [&](platform::ByteSpan piece) {
        content.insert(content.end(), piece.begin(), piece.end());
        return true;
    });
    return fetched ? std::optional(std::move(content)) : std::nullopt;
}

std::optional<tPackage> cNetUpdater::DownloadPackage(std::string_view name) {
    const auto content = DownloadFile(UrlOf(name));
    return content ? ReadPackage(*content) : std::nullopt;
}

WNetUpdater::WNetUpdater() : m_updater(std::make_unique<cNetUpdater>()) {}

int CompareVersion(const tFileVer& a, const tFileVer& b) {
    int weight = 4;
    for (const auto part : {&tFileVer::Major, &tFileVer::Minor, &tFileVer::Build, &tFileVer::Patch}) {
        if (a.*part != b.*part) return a.*part > b.*part ? weight : -weight;
        --weight;
    }
    return 0;
}

std::string GetTandVersion() {
    using std::to_string;
    const tFileVer v = InstalledVersion();
    return to_string(v.Major) + '.' + to_string(v.Minor) + '.' + to_string(v.Build) + '.' + to_string(v.Patch);
}

}  // namespace engine
