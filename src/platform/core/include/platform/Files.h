// Reading and writing whole files. Every path goes through `ResolvePath`, unless said otherwise.
#pragma once

#include <platform/Result.h>

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::uint64_t kDefaultReadLimit = 1ULL << 30;

// Where a file lies: names that lead to the same identity, through links of either kind or "..", name one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// While one lives, it lists the files that ReadFile opens on the thread that made it, so that a program can tell
// whether what it is about to write over is something that it read. Of those that live on a thread, the last one made
// hears.
class CORVATH_API FilesRead : NonCopyable {
public:
    struct tFile {
        std::string path;  // as it was opened
        FileIdentity identity;
    };

    FilesRead();
    ~FilesRead();

    // The first file read of that identity, or null.
    const tFile* Find(const FileIdentity& identity) const;
    // Called by ReadFile with what it opened.
    static void Note(std::string path, int descriptor);

private:
    FilesRead* m_outer;
    std::vector<tFile> m_files;
};

// Where a program writes what it made. A regular file, or one that is not there yet, is replaced as ReplaceFile does.
// What is no file on disk is written into as it stands, from where it is: a character device such as /dev/null, a
// pipe, or a descriptor of this process named as /dev/stdout, /dev/fd/N or /proc/self/fd/N, which is written through,
// so that what a shell opened for appending is appended to.
class CORVATH_API OutputFile : NonCopyable {
public:
    // Why the last Write failed, when its folder is to blame.
    enum class FolderFault { None, Missing, NotWritable };

    explicit OutputFile(std::string path) : m_path(std::move(path)) {}
    ~OutputFile();

    // Opens what is written into as it stands; a pipe waits here for its reader, and a descriptor must be open by now.
    // Of a file to replace, removes the copies in its folder that replacements left when their process was killed.
    [[nodiscard]] HRESULT Open();
    // What the output leads to; nothing for a file that is not there yet.
    std::optional<FileIdentity> Identity() const;
    [[nodiscard]] HRESULT Write(ByteSpan content);

    // The folder of a file to replace, its links followed: "." for the working folder.
    std::string Folder() const;
    FolderFault GetFolderFault() const { return m_folderFault; }

private:
    std::string m_path;
    int m_descriptor = -1;  // of what is written into as it stands
    FolderFault m_folderFault = FolderFault::None;
};

// What tells one state of a file from another: a file that another program rewrites in place changes in time or size,
// and one that is written beside it and renamed, as editors do, is another file even where both are kept.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Not compared: when the file's status last changed, which no program can set back, and when the stamp was taken,
    // both in nanoseconds since 1970. They say whether a rewrite could keep the stamp unseen.
    std::int64_t changed = 0;
    std::int64_t taken = 0;

    bool operator==(const FileStamp& other) const {
        return size == other.size && modified == other.modified && device == other.device && inode == other.inode;
    }
};

// Reads a regular file into memory; one of more than `limit` bytes gives `SystemError::FileTooLarge`.
[[nodiscard]] CORVATH_API HRESULT ReadFile(std::string_view path, Bytes& content,
                                           std::uint64_t limit = kDefaultReadLimit);
// The same, with the stamp of the file that was read, taken through the descriptor that read it once the last byte is
// in, so that it is never that of another file put in its place meanwhile. A rewrite in place in that moment may show
// in it; only what was read tells that apart.
[[nodiscard]] CORVATH_API HRESULT ReadFile(std::string_view path, Bytes& content, std::uint64_t limit,
                                           FileStamp& stamp);

// Creates or replaces a file so that a failure or a crash leaves the old one whole: the content is written beside it,
// flushed and renamed. A symbolic link is followed, permissions are kept, and a read-only file is refused. The copies
// that replacements in the same folder left behind when their process was killed are removed.
[[nodiscard]] CORVATH_API HRESULT ReplaceFile(std::string_view path, ByteSpan content);
// The same, with the stamp of the copy once it is in place, taken through its own descriptor, which the rename keeps,
// so that it is never that of another file put in its place since. A rewrite in place in that moment may show in it;
// only what was written tells that apart.
[[nodiscard]] CORVATH_API HRESULT ReplaceFile(std::string_view path, ByteSpan content, FileStamp& written);

// Creates a folder and those above it.
[[nodiscard]] CORVATH_API HRESULT CreateFolders(std::string_view path);

// Whether a file that now has `now`, equal to `recorded`, may yet hold other bytes, so that only what it holds tells:
// when its status has changed since, or when `recorded` was taken so soon after the last change that a rewrite within
// the same step of the file system's clock would have left it as it was. Once a later stamp is taken outside that step
// and the file is found to hold what it did, that stamp can be trusted.
CORVATH_API bool StampsCannotTell(const FileStamp& recorded, const FileStamp& now);

// Nothing unless the path names a regular file.
CORVATH_API std::optional<FileStamp> StampOf(std::string_view path);
// The same for a Linux path taken as it is, as a document's own file is: a file whose name differs in case, or has
// slashes for its back-slashes, is another.
CORVATH_API std::optional<FileStamp> StampOfFile(const std::string& path);

// What a file holds, in short: two states of a file with the same digest hold the same bytes. It tells what stamps
// cannot, such as a rewrite in place of the same size whose time was put back.
using FileDigest = std::array<std::uint8_t, 32>;
// Reads the whole file. Nothing unless it is a regular file that can be read.
CORVATH_API std::optional<FileDigest> DigestOf(std::string_view path);
// The same for a Linux path taken as it is.
CORVATH_API std::optional<FileDigest> DigestOfFile(const std::string& path);
// The same of bytes that were read already.
CORVATH_API std::optional<FileDigest> DigestOfBytes(ByteSpan content);

// A file as it was read or written: its stamp through the descriptor that did it, and what went through that.
struct FileState {
    FileStamp stamp;
    std::optional<FileDigest> content;
};

// A new folder that only the user can enter, deleted with all it holds when the object goes.
class CORVATH_API TemporaryFolder : NonCopyable {
public:
    // Throws std::system_error when the folder cannot be made.
    TemporaryFolder();
    ~TemporaryFolder();

    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const;

private:
    std::string m_path;
};

}  // namespace platform
