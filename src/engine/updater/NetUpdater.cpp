#include "updater/NetUpdater.h"

#include <engine/Urls.h>
#include <platform/Files.h>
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

bool TargetsAreConfined(const tSolvedLists& solved) {
    const auto confined = [](const auto& target) { return !target.second || StaysInFolder(*target.second); };
    return std::all_of(solved.adds.begin(), solved.adds.end(), confined) &&
           std::all_of(solved.removes.begin(), solved.removes.end(), confined);
}

// Two entries for one file would each be placed as if the other were not there.
bool TargetsAreDistinct(const SolvedTargets& adds) {
    std::set<std::string, platform::LessNoCase> places;
    cPlacements placements;
    return std::all_of(adds.begin(), adds.end(), [&](const auto& target) {
        return !target.second || places.insert(placements.Of(target.second->path)).second;
    });
}

bool RemoveFiles(const tPackageLists& lists, cFileChanges& changes) {
    return std::all_of(lists.fileRemoves.begin(), lists.fileRemoves.end(), [&](const auto& file) {
        const auto solved = SolvePath(file.second);
        return !solved || (StaysInFolder(*solved) && changes.Remove(solved->path));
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

// The permission checks write too, and what they write must not stay when the process dies before they undo it.
bool RecordProbes(cUpdateRecord& record) {
    cFileChanges probes;
    if (const auto folder = ProbeFolder()) probes.PlanFolder(*folder);
    // The check's key is taken away in any case.
    return record.Write(probes.Planned(), {{ProbeKey(), std::nullopt}});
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
    const auto complain = [this](std::string_view text) {
        Notify(&INetUpdateNotifier::OnError, cError(text, errors::CannotCreateObject, Severity::Recoverable));
    };
    const cUpdateLock lock;
    const cSolvedFolders folders;
    if (!lock) complain(lock.Refusal());
    if (!lock || !RecoverUpdate(lock, complain)) return false;
    const auto package = DownloadPackage(packageName);
    cUpdateRecord record(complain);
    if (!package || package->version == tFileVer{} || package->errorLibrary.empty() || !RecordProbes(record) ||
        !MayInstall()) {
        return false;
    }
    if (CompareVersion(present, package->version) >= 0) return true;
    if (!package->lists) return false;
    const tPackageLists& lists = *package->lists;
    // Until the first removal, nothing changes what a target means.
    const tSolvedLists solved = SolveTargets(lists);
    if (!TargetsAreConfined(solved) || !TargetsAreDistinct(solved.adds)) return false;

    // Everything that can fail on the way in is done before anything is removed, and a failure after that undoes
    // what was done. So does the next process, from the record, when this one dies part way.
    std::vector<MarkedFile> files = CheckLibVersion(lists, solved.adds, scope);
    cFileChanges changes;
    PlanChanges(files, solved.removes, changes);
    // Each file is fetched to the name that it is staged under, which the record gives before the first byte arrives:
    // what a killed update fetched is taken away with the rest. The registry is kept as it is when the files are in.
    if (!record.Write(changes.Planned(), {}) || !DownloadFiles(files, changes)) return false;
    cRegistryBackup registry(KeysTouched(lists));
    if (!record.Write(changes.Planned(), registry.Keys())) return false;
    bool needRestart = false;
    const bool succeeded = RemoveComponents(lists) && RemoveLinks(lists) && RemoveFiles(lists, changes) &&
                           AddFiles(files, lists, changes, needRestart) && RegInitTandrelle(package->errorLibrary) &&
                           AddComponents(lists) && AddLinks(lists);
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
        if (!StaysInFolder(file.target)) return false;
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
            if (!failure.empty()) Notify(&INetUpdateNotifier::OnError, cError(errors::CannotOpenUrl, failure));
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
                           bool& needRestart) {
    const std::vector<FileNumber>& plugIns = lists.copiedPlugInAdds;
    for (const MarkedFile& file : files) {
        // Placing the others cannot, as no two targets are one ignoring case.
        if (!lists.fileRemoves.empty()) {
            const auto solved = SolvePath(file.entry->target);
            if (!solved || solved->path != file.target.path) return false;
        }
        if (!StaysInFolder(file.target)) return false;
        const Placed placed = changes.Place(file.staged, file.target.path);
        if (placed == Placed::No) return false;
        // That browser only looks for plug-ins when it starts.
        const bool isPlugIn = std::find(plugIns.begin(), plugIns.end(), file.number) != plugIns.end();
        if (placed == Placed::AfterRestart || isPlugIn) needRestart = true;
    }
    return true;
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
