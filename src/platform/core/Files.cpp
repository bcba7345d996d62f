#include <platform/Files.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>
#include <tuple>

#include "FileDescriptor.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr int kLongestChain = 40;

// Also when the file that the last link names does not exist yet.
std::string FollowLinks(fs::path path) {
    for (int link = 0; link < kLongestChain; ++link) {
        std::error_code notALink;
        const fs::path target = fs::read_symlink(path, notALink);
        if (notALink) break;
        path = path.parent_path() / target;
    }
    return path;
}

// A pipe that another process set not to wait is waited for.
bool WriteAll(int descriptor, ByteSpan content) {
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{.fd = descriptor, .events = POLLOUT, .revents = 0};
            ::poll(&ready, 1, -1);
        } else if (written < 0 && errno != EINTR) {
            return false;
        }
        if (written > 0) content = content.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// How /proc names a descriptor: the number as it is written, without a leading zero.
bool IsDescriptorNumber(std::string_view name) {
    constexpr std::size_t kLongest = 9;
    return !name.empty() && name.size() <= kLongest && AreDigits(name) && (name.size() == 1 || name.front() != '0');
}

// The descriptor of this process that a path names, as /dev/stdout, /dev/fd/3 and /proc/self/fd/3 do, through any
// links on the way. Opening such a name would open its file afresh, at the start and without appending, and a socket
// not at all.
std::optional<int> DescriptorNamedBy(fs::path path) {
    const std::string process = Concat("/proc/", std::to_string(::getpid()));
    const std::string ownFolders[] = {process + "/fd", Concat(process, "/task/", std::to_string(::gettid()), "/fd")};
    for (int link = 0; link < kLongestChain; ++link) {
        std::error_code error;
        const fs::path folder = fs::canonical(path.has_parent_path() ? path.parent_path() : ".", error);
        if (error) return std::nullopt;
        const std::string name = path.filename();
        if (std::ranges::find(ownFolders, folder.native()) != std::end(ownFolders) && IsDescriptorNumber(name)) {
            return static_cast<int>(*ParseInteger(name));
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = folder / target;
    }
    return std::nullopt;
}

// The copy that a replacement is written to is named after its process: ".corvath-PID-N".
constexpr std::string_view kSiblingPrefix = ".corvath-";

// Creates a file of a name that nobody uses in the folder.
std::string CreateSibling(const std::string& folder, mode_t mode, std::optional<FileDescriptor>& file) {
    static std::atomic<unsigned> counter = 0;
    std::string path;
    do {
        path = JoinPath(folder, Concat(kSiblingPrefix, std::to_string(::getpid()), '-', std::to_string(++counter)));
        file.emplace(path, O_WRONLY | O_CREAT | O_EXCL, mode);
    } while (!*file && errno == EEXIST);
    return path;
}

// The number in a name as `std::to_string` writes it: digits, without a leading zero.
std::optional<std::int64_t> WrittenNumber(std::string_view text) {
    if (text.empty() || text.front() == '0' || !AreDigits(text)) return std::nullopt;
    return ParseInteger(text);
}

// The process that wrote a copy of that name; nothing for any other name.
std::optional<pid_t> WriterOf(std::string_view name) {
    if (!TakePrefix(name, kSiblingPrefix)) return std::nullopt;
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || !WrittenNumber(name.substr(dash + 1))) return std::nullopt;
    const std::optional<std::int64_t> process = WrittenNumber(name.substr(0, dash));
    if (!process || *process > std::numeric_limits<pid_t>::max()) return std::nullopt;
    return static_cast<pid_t>(*process);
}

// A process that is there but not ours answers EPERM, and its copy may be in use.
bool IsGone(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

// A replacement that was killed part way leaves its whole copy behind, which nothing else would ever remove. Only the
// user's own are taken: in a folder that others may write to, theirs are theirs to remove.
void RemoveCopiesLeftBehind(const std::string& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<pid_t> writer = WriterOf(entry->path().filename().native());
        struct stat status {};
        if (!writer || *writer == ::getpid() || ::lstat(entry->path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
            continue;
        }
        if (IsGone(*writer)) ::unlink(entry->path().c_str());
    }
}

// As far as the user's rights and the file system allow; the content matters more.
void CopyOwnerAndMode(const struct stat& from, const FileDescriptor& to) {
    std::ignore = ::fchown(to.Get(), from.st_uid, from.st_gid);
    std::ignore = ::fchmod(to.Get(), from.st_mode & ALLPERMS);
}

// What it says of the folder that no copy could be made in it, for that reason. Some file systems say that a name is
// missing in a folder that is there.
OutputFile::FolderFault FaultOfFolder(const std::string& folder, int reason) {
    using enum OutputFile::FolderFault;
    struct stat status {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return errno == ENOENT ? Missing : None;
    if (!S_ISDIR(status.st_mode)) return None;
    return reason == EACCES || reason == EPERM || reason == EROFS || reason == ENOENT ? NotWritable : None;
}

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// The coarsest step of the times that file systems keep, with the lag of the kernel's coarse clock.
constexpr std::int64_t kFileTimeStep = 2 * kNanosecondsPerSecond;

std::int64_t Nanoseconds(const struct timespec& time) {
    return time.tv_sec * kNanosecondsPerSecond + time.tv_nsec;
}

// Nothing unless `status` fills in that of a regular file. The clock is read first, so that what the stamp was taken
// after is never later than the truth.
template <class Status>
std::optional<FileStamp> TakeStamp(Status status) {
    struct timespec taken {};
    ::clock_gettime(CLOCK_REALTIME, &taken);
    struct stat file {};
    if (status(file) != 0 || !S_ISREG(file.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(file.st_size),
                     Nanoseconds(file.st_mtim),
                     file.st_dev,
                     file.st_ino,
                     Nanoseconds(file.st_ctim),
                     Nanoseconds(taken)};
}

std::optional<FileStamp> StampOfDescriptor(const FileDescriptor& descriptor) {
    return TakeStamp([&](struct stat& status) { return ::fstat(descriptor.Get(), &status); });
}

// `written`, where it is asked for, gets the stamp of the copy once it is in place.
HRESULT Replace(const std::string& target, ByteSpan content, OutputFile::FolderFault& fault,
                FileStamp* written = nullptr) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return LastSystemResult();
    if (exists && S_ISDIR(old.st_mode)) return ToResult(SystemError::IsAFolder);
    if (exists && !S_ISREG(old.st_mode)) return E_ACCESSDENIED;
    if (exists && ::access(target.c_str(), W_OK) != 0) return LastSystemResult();

    const std::string folder = fs::path(target).parent_path();
    // First, since the space that they hold may be what this copy needs.
    RemoveCopiesLeftBehind(folder);
    std::optional<FileDescriptor> file;
    const std::string sibling = CreateSibling(folder, exists ? S_IRUSR | S_IWUSR : DEFFILEMODE, file);
    if (!*file) {
        const int reason = errno;
        fault = FaultOfFolder(folder, reason);
        errno = reason;
        return LastSystemResult();
    }
    ScopeExit removeSibling([&] { ::unlink(sibling.c_str()); });
    if (exists) CopyOwnerAndMode(old, *file);
    // The copy is still closed before it goes into place, so that a failure to close it leaves the old file.
    const FileDescriptor copy(written ? ::fcntl(file->Get(), F_DUPFD_CLOEXEC, 0) : -1);
    if ((written && !copy) || !WriteAll(file->Get(), content) || ::fsync(file->Get()) != 0 || !file->Close() ||
        ::rename(sibling.c_str(), target.c_str()) != 0) {
        return LastSystemResult();
    }
    removeSibling.Dismiss();
    // The rename itself changes the copy's status, so the stamp is taken after it. One that cannot be taken leaves
    // `written` as it was, which a later look takes for a change.
    if (written) {
        if (const std::optional<FileStamp> stamp = StampOfDescriptor(copy)) *written = *stamp;
    }

    // The file is replaced by now, so a folder that cannot be flushed is no reason to say otherwise.
    if (const FileDescriptor entries(folder.empty() ? "." : folder, O_RDONLY); entries) ::fsync(entries.Get());
    return S_OK;
}

// Above the standard streams: were one of them closed, what the program prints to it would go into the output.
constexpr int kFirstFreeDescriptor = STDERR_FILENO + 1;

int AboveStandardStreams(int descriptor) {
    if (descriptor < 0 || descriptor >= kFirstFreeDescriptor) return descriptor;
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
    const int reason = errno;
    ::close(descriptor);
    errno = reason;
    return moved;
}

thread_local FilesRead* t_filesRead = nullptr;

}  // namespace

FilesRead::FilesRead() : m_outer(std::exchange(t_filesRead, this)) {}

FilesRead::~FilesRead() {
    t_filesRead = m_outer;
}

const FilesRead::tFile* FilesRead::Find(const FileIdentity& identity) const {
    const auto found = std::ranges::find(m_files, identity, &tFile::identity);
    return found != m_files.end() ? &*found : nullptr;
}

void FilesRead::Note(std::string path, int descriptor) {
    struct stat status {};
    if (!t_filesRead || ::fstat(descriptor, &status) != 0) return;
    t_filesRead->m_files.push_back({std::move(path), {status.st_dev, status.st_ino}});
}

HRESULT FileDescriptor::ReadAll(Bytes& content, std::uint64_t limit) const {
    // The size is only a hint: the file may be growing, or be made up as it is read.
    constexpr std::size_t kSlack = 4096;
    struct stat status {};
    if (const HRESULT result = StatRegular(status); Failed(result)) return result;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit) return ToResult(SystemError::FileTooLarge);

    Bytes bytes(size + kSlack);
    std::size_t filled = 0;
    while (const ssize_t count = ::read(m_descriptor, bytes.data() + filled, bytes.size() - filled)) {
        if (count < 0 && errno != EINTR) return LastSystemResult();
        if (count > 0) filled += static_cast<std::size_t>(count);
        if (filled > limit) return ToResult(SystemError::FileTooLarge);
        if (filled == bytes.size()) bytes.resize(filled * 2);
    }
    bytes.resize(filled);
    content = std::move(bytes);
    return S_OK;
}

HRESULT ReadFile(std::string_view path, Bytes& content, std::uint64_t limit) {
    std::string resolved = ResolvePath(path);
    const FileDescriptor file(resolved, FileDescriptor::kRead);
    if (file) FilesRead::Note(std::move(resolved), file.Get());
    return file.ReadAll(content, limit);
}

HRESULT ReadFile(std::string_view path, Bytes& content, std::uint64_t limit, FileStamp& stamp) {
    std::string resolved = ResolvePath(path);
    const FileDescriptor file(resolved, FileDescriptor::kRead);
    if (file) FilesRead::Note(std::move(resolved), file.Get());
    if (const HRESULT result = file.ReadAll(content, limit); Failed(result)) return result;
    const std::optional<FileStamp> read = StampOfDescriptor(file);
    if (!read) return LastSystemResult();
    stamp = *read;
    return S_OK;
}

HRESULT ReplaceFile(std::string_view path, ByteSpan content) {
    OutputFile::FolderFault unused{};
    return Replace(FollowLinks(ResolvePathForWriting(path)), content, unused);
}

HRESULT ReplaceFile(std::string_view path, ByteSpan content, FileStamp& written) {
    OutputFile::FolderFault unused{};
    return Replace(FollowLinks(ResolvePathForWriting(path)), content, unused, &written);
}

OutputFile::~OutputFile() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

HRESULT OutputFile::Open() {
    const std::string written = ResolvePathForWriting(m_path);
    if (const std::optional<int> descriptor = DescriptorNamedBy(written)) {
        m_descriptor = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
        return m_descriptor < 0 ? LastSystemResult() : S_OK;
    }
    // The system follows the links, also those of another process's descriptors, which name a pipe by no path.
    struct stat status {};
    if (::stat(written.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
        m_descriptor = AboveStandardStreams(::open(written.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        return m_descriptor < 0 ? LastSystemResult() : S_OK;
    }
    RemoveCopiesLeftBehind(Folder());
    return S_OK;
}

std::optional<FileIdentity> OutputFile::Identity() const {
    struct stat status {};
    const int found =
        m_descriptor >= 0 ? ::fstat(m_descriptor, &status) : ::stat(ResolvePathForWriting(m_path).c_str(), &status);
    if (found != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

HRESULT OutputFile::Write(ByteSpan content) {
    m_folderFault = FolderFault::None;
    if (m_descriptor < 0) return Replace(FollowLinks(ResolvePathForWriting(m_path)), content, m_folderFault);
    return WriteAll(m_descriptor, content) ? S_OK : LastSystemResult();
}

std::string OutputFile::Folder() const {
    const std::string folder(FolderOf(FollowLinks(ResolvePathForWriting(m_path))));
    return folder.empty() ? "." : folder;
}

HRESULT CreateFolders(std::string_view path) {
    std::error_code error;
    fs::create_directories(ResolvePath(path), error);
    errno = error.value();
    return LastSystemResult();
}

std::optional<FileStamp> StampOf(std::string_view path) {
    return StampOfFile(ResolvePath(path));
}

bool StampsCannotTell(const FileStamp& recorded, const FileStamp& now) {
    return now.changed != recorded.changed || recorded.taken - recorded.changed < kFileTimeStep;
}

std::optional<FileStamp> StampOfFile(const std::string& path) {
    return TakeStamp([&](struct stat& status) { return ::stat(path.c_str(), &status); });
}

std::optional<FileDigest> DigestOf(std::string_view path) {
    return DigestOfFile(ResolvePath(path));
}

std::optional<FileDigest> DigestOfFile(const std::string& path) {
    Bytes content;
    if (Failed(FileDescriptor(path, FileDescriptor::kRead).ReadAll(content, kDefaultReadLimit))) return std::nullopt;
    return DigestOfBytes(content);
}

std::optional<FileDigest> DigestOfBytes(ByteSpan content) {
    FileDigest digest{};
    if (!::EVP_Digest(content.data(), content.size(), digest.data(), nullptr, ::EVP_sha256(), nullptr)) {
        return std::nullopt;
    }
    return digest;
}

TemporaryFolder::TemporaryFolder() : m_path(fs::temp_directory_path() / "corvath-XXXXXX") {
    if (!::mkdtemp(m_path.data())) throw std::system_error(errno, std::generic_category(), m_path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code leftBehind;
    fs::remove_all(m_path, leftBehind);
}

std::string TemporaryFolder::operator/(std::string_view name) const {
    return JoinPath(m_path, name);
}

}  // namespace platform
