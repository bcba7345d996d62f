#include "updater/UpdateRecord.h"

#include <platform/Files.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "updater/Registration.h"

namespace engine {
namespace {

using platform::RegistryKey;
using platform::RegistryValue;
using Node = cRegistryBackup::Node;
using Fields = std::vector<std::string>;

// What the user is told. %1 is the record or its lock.
constexpr std::string_view kLockHeld =
    "The engine cannot be updated while another update is under way: its lock %1 is held. Try again once that update "
    "has ended.";
constexpr std::string_view kLockIsLink =
    "The engine cannot be updated: its lock %1 is a symbolic link, which an update does not follow. Remove it and try "
    "again.";
constexpr std::string_view kLockUnusable = "The engine cannot be updated: its lock %1 cannot be opened as a file.";
// %2 is the record's size, %3 the most that is read back.
constexpr std::string_view kRecordTooLarge =
    "The engine cannot be updated: the record of the update, %1, would take %2 bytes, more than the %3 that can be "
    "read back. Nothing was changed.";
constexpr std::string_view kRecordUnwritable = "The engine cannot be updated: its record %1 cannot be written.";
// %2 is where the record is kept.
constexpr std::string_view kRecordKeptAside =
    "The record of an unfinished update of the engine, %1, cannot be read. It is kept as %2, and the engine's files "
    "may be partly old and partly new until an update replaces those that are older.";
constexpr std::string_view kRecordUnread =
    "The record of an unfinished update of the engine, %1, cannot be read, nor kept aside. No update begins until it "
    "is removed.";
// %2 is the name that stands in the way.
constexpr std::string_view kCannotUndo =
    "The last update of the engine cannot be undone: %2 cannot be put back or taken away. Its record %1 stays, and no "
    "update begins until that is mended.";
constexpr std::string_view kCannotFinish =
    "The last update of the engine cannot be finished: %2 cannot be taken away. Its record %1 stays, and no update "
    "begins until that is mended.";
constexpr std::string_view kRegistryNotPutBack =
    "The last update of the engine cannot be undone: the registry cannot be written as it was. Its record %1 stays, "
    "and no update begins until that is mended.";

constexpr std::string_view kPending = "pending";
constexpr std::string_view kCommitted = "committed";
constexpr std::string_view kNoFile = "-";
// The registry holds no key deeper, and putting a deeper one back would go as deep into the stack.
constexpr std::ptrdiff_t kDeepestSubKey = 512;

struct tRecord {
    bool committed = false;
    std::vector<tPlannedChange> changes;
    cRegistryBackup::Copies registry;
};

// Where the record is written before it replaces the last one: only the process that holds the lock writes it.
std::string WritingPath() {
    return RecordPath() + ".new~";
}

// Also a link, which the record's functions never follow.
bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

bool RemoveName(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// --- Writing ---

bool IsEscaped(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '%' || byte < ' ' || byte == 0x7F;
}

// The text of a record, or only its size, as a record that would be too large is refused before it is made.
class cRecordText {
public:
    explicit cRecordText(bool sizeOnly = false) : m_sizeOnly(sizeOnly) {}

    void AddLine(std::initializer_list<std::string_view> fields) {
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (field != fields.begin()) Add('\t');
            for (const char c : *field) {
                if (IsEscaped(c)) {
                    Add('%');
                    for (const char digit : platform::ToHex(static_cast<unsigned char>(c), 2)) Add(digit);
                } else {
                    Add(c);
                }
            }
        }
        Add('\n');
    }

    std::uint64_t Size() const { return m_size; }
    std::string Take() { return std::move(m_text); }

private:
    void Add(char c) {
        ++m_size;
        if (!m_sizeOnly) m_text += c;
    }

    bool m_sizeOnly;
    std::uint64_t m_size = 0;
    std::string m_text;
};

std::string ToText(const std::optional<FileId>& file) {
    if (!file) return std::string(kNoFile);
    return std::to_string(file->device) + ':' + std::to_string(file->inode);
}

void AddValue(cRecordText& text, const std::string& name, const RegistryValue& value) {
    if (const auto* string = std::get_if<std::string>(&value)) {
        text.AddLine({"value", name, "text", *string});
    } else if (const auto* number = std::get_if<DWORD>(&value)) {
        text.AddLine({"value", name, "number", std::to_string(*number)});
    } else {
        std::string hex;
        for (const std::uint8_t byte : std::get<platform::Bytes>(value)) hex += platform::ToHex(byte, 2);
        text.AddLine({"value", name, "bytes", hex});
    }
}

void AddKey(cRecordText& text, const Node& node, const std::string& below) {
    if (!below.empty()) text.AddLine({"subkey", below});
    for (const auto& [name, value] : node.values) AddValue(text, name, value);
    for (const auto& [name, subKey] : node.subKeys) AddKey(text, subKey, below.empty() ? name : below + '\\' + name);
}

void Describe(cRecordText& text, std::string_view state, const std::vector<tPlannedChange>& changes,
              const cRegistryBackup::Copies& registry) {
    text.AddLine({"update", state});
    for (const tPlannedChange& change : changes) {
        text.AddLine({"change", change.path, ToText(change.original), change.kept, change.staged});
        for (const std::string& folder : change.folders) text.AddLine({"folder", folder});
    }
    for (const auto& [key, node] : registry) {
        text.AddLine({node ? "key" : "nokey", key.Path()});
        if (node) AddKey(text, *node, {});
    }
}

std::string Describe(std::string_view state, const std::vector<tPlannedChange>& changes,
                     const cRegistryBackup::Copies& registry) {
    cRecordText text;
    Describe(text, state, changes, registry);
    return text.Take();
}

// --- Reading ---

template <class Number>
std::optional<Number> NumberOf(std::string_view text, int base = 10) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<std::string> Unescape(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '%') {
            text += field[at];
            continue;
        }
        const auto byte = at + 2 < field.size() ? NumberOf<std::uint8_t>(field.substr(at + 1, 2), 16) : std::nullopt;
        if (!byte) return std::nullopt;
        text += static_cast<char>(*byte);
        at += 2;
    }
    return text;
}

std::optional<Fields> FieldsOf(std::string_view line) {
    Fields fields;
    for (const std::string_view field : platform::Split(line, '\t')) {
        auto text = Unescape(field);
        if (!text) return std::nullopt;
        fields.push_back(std::move(*text));
    }
    return fields;
}

// Nothing inside for no file; nothing at all for a text that is no identity.
std::optional<std::optional<FileId>> FileIdOf(std::string_view text) {
    if (text == kNoFile) return std::optional<FileId>();
    const auto colon = text.find(':');
    const auto device = NumberOf<dev_t>(text.substr(0, colon));
    const auto inode = colon == std::string_view::npos ? std::nullopt : NumberOf<ino_t>(text.substr(colon + 1));
    if (!device || !inode) return std::nullopt;
    return std::optional(FileId{*device, *inode});
}

std::optional<RegistryValue> ValueOf(std::string_view type, const std::string& data) {
    if (type == "text") return data;
    if (type == "number") return NumberOf<DWORD>(data);
    if (type != "bytes" || data.size() % 2 != 0) return std::nullopt;
    platform::Bytes bytes;
    for (std::size_t at = 0; at < data.size(); at += 2) {
        const auto byte = NumberOf<std::uint8_t>(std::string_view(data).substr(at, 2), 16);
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

// Reads the lines into the record; false at the first that makes no sense where it stands.
class cRecordReader {
public:
    bool Read(std::string_view text, tRecord& record) {
        m_record = &record;
        const std::vector<std::string_view> lines = platform::Split(text, '\n');
        if (lines.empty() || !lines.back().empty()) return false;  // cut off
        for (auto line = lines.begin(); line != std::prev(lines.end()); ++line) {
            const auto fields = FieldsOf(*line);
            if (!fields || fields->empty() || !Take(*fields, line == lines.begin())) return false;
        }
        return true;
    }

private:
    bool Take(const Fields& fields, bool first) {
        const std::string& kind = fields[0];
        if (first != (kind == "update")) return false;
        if (kind == "update") return fields.size() == 2 && State(fields[1]);
        if (kind == "change") return fields.size() == 5 && Change(fields);
        if (kind == "folder") return fields.size() == 2 && Folder(fields[1]);
        if (kind == "key" || kind == "nokey") return fields.size() == 2 && Key(fields[1], kind == "key");
        if (kind == "subkey") return fields.size() == 2 && SubKey(fields[1]);
        if (kind == "value") return fields.size() == 4 && Value(fields);
        return false;
    }

    bool State(std::string_view state) {
        m_record->committed = state == kCommitted;
        return state == kPending || state == kCommitted;
    }

    bool Change(const Fields& fields) {
        const auto original = FileIdOf(fields[2]);
        if (!original) return false;
        m_record->changes.push_back({fields[1], *original, fields[3], fields[4]});
        return true;
    }

    bool Folder(const std::string& folder) {
        if (m_record->changes.empty()) return false;
        m_record->changes.back().folders.push_back(folder);
        return true;
    }

    // A record puts back only what an update may change.
    bool Key(std::string_view path, bool existed) {
        const auto key = IsKeyTouched(path, existed) ? KeyNamed(path) : std::nullopt;
        if (!key) return false;
        auto& copy = m_record->registry.emplace_back(*key, existed ? std::optional(Node()) : std::nullopt);
        m_key = m_node = copy.second ? &*copy.second : nullptr;
        return true;
    }

    bool SubKey(std::string_view below) {
        if (!m_key || std::ranges::count(below, '\\') >= kDeepestSubKey) return false;
        m_node = m_key;
        for (const std::string_view name : platform::Split(below, '\\')) m_node = &m_node->subKeys[std::string(name)];
        return true;
    }

    bool Value(const Fields& fields) {
        auto value = ValueOf(fields[2], fields[3]);
        if (!m_node || !value) return false;
        m_node->values.emplace_back(fields[1], std::move(*value));
        return true;
    }

    tRecord* m_record = nullptr;
    Node* m_key = nullptr;   // the last key that existed
    Node* m_node = nullptr;  // where values go
};

// Nothing when the name holds no regular file of at most the largest size; a link is not followed.
std::optional<std::string> ReadRecordText(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    const platform::ScopeExit closing([file] { close(file); });
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > kLargestRecord) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 1 << 16> buffer{};
    while (const ssize_t count = read(file, buffer.data(), buffer.size())) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 || text.size() + static_cast<std::size_t>(count) > kLargestRecord) return std::nullopt;
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return text;
}

std::optional<tRecord> ReadRecord(const std::string& path) {
    const auto text = ReadRecordText(path);
    tRecord record;
    if (!text || !cRecordReader().Read(*text, record)) return std::nullopt;
    // What no update of this installation can have written down is left alone: nothing outside it is moved or removed.
    const tRecordScope scope = RecordScope();
    std::vector<tPlannedChange> confined;
    for (tPlannedChange& change : record.changes) {
        if (auto kept = Confined(std::move(change), scope)) confined.push_back(std::move(*kept));
    }
    // Undone, a change gives its name back what was kept aside, which may be a link or a folder; a name below it would
    // then be reached through that. No update changes a name below another that it changes, as a file is no folder.
    std::set<std::string, std::less<>> paths;
    for (const tPlannedChange& change : confined) paths.insert(change.path);
    const auto belowAChange = [&paths](std::string_view name) {
        for (auto slash = name.rfind('/'); slash != 0 && slash != std::string_view::npos;
             slash = name.rfind('/', slash - 1)) {
            if (paths.contains(name.substr(0, slash))) return true;
        }
        return false;
    };
    std::erase_if(confined, [&](const tPlannedChange& change) { return belowAChange(change.path); });
    for (tPlannedChange& change : confined) std::erase_if(change.folders, belowAChange);
    record.changes = std::move(confined);
    return record;
}

// Writes the whole record beside the last one, flushed, and puts it in that one's place, so that a crash leaves one or
// the other whole. What stands at the record's name is replaced, a link too, and never followed.
bool WriteRecord(std::string_view text) {
    const std::string writing = WritingPath();
    if (Exists(writing) && !RemoveName(writing)) return false;
    if (!WriteNewFile(writing, platform::AsBytes(text))) return false;
    if (rename(writing.c_str(), RecordPath().c_str()) != 0) {
        RemoveName(writing);
        return false;
    }
    return FlushFolder(std::string(platform::FolderOf(RecordPath())));
}

// A committed record goes without a flush: one that a crash of the system brings back tells of changes that are done,
// and doing them again changes nothing; the next record takes its name, with a flush, before the next change. One that
// was rolled back is flushed away, or it would put its copy of the registry back over what was changed since.
bool RemoveRecord(bool committed) {
    return RemoveName(RecordPath()) && (committed || FlushFolder(std::string(platform::FolderOf(RecordPath()))));
}

// A record that cannot be read tells nothing that could be done, but the files that it names may be half in place.
// It goes out of the way under a name of its own, which nothing else takes.
bool KeepAside(const std::string& path, const Complaint& complain) {
    std::string aside = path + ".unread";
    for (int copy = 2; Exists(aside); ++copy) aside = platform::Concat(path, ".unread-", std::to_string(copy));
    if (rename(path.c_str(), aside.c_str()) != 0 || !FlushFolder(std::string(platform::FolderOf(path)))) {
        complain(platform::FormatMessage(kRecordUnread, {path}));
        return false;
    }
    complain(platform::FormatMessage(kRecordKeptAside, {path, aside}));
    return true;
}

// Rolls the recorded update back or finishes it, as the record says or, from the process that wrote it, as `committed`
// says; the record goes only when that is done, so that whatever could not be done is tried again by the next process.
bool Recover(std::optional<bool> committed, const Complaint& complain) {
    const std::string path = RecordPath();
    // A record that was being written when its process died was not yet the record.
    if (Exists(WritingPath())) std::ignore = RemoveName(WritingPath());
    if (!Exists(path)) return true;
    auto record = ReadRecord(path);
    if (!record) return KeepAside(path, complain);

    std::string blocked;
    const bool finish = committed.value_or(record->committed);
    bool done = finish ? Finish(record->changes, &blocked) : RollBack(record->changes, &blocked);
    const bool registry = finish || cRegistryBackup(std::move(record->registry)).PutBack();
    if (done && registry && RemoveRecord(finish)) return true;
    if (!blocked.empty() || registry) {
        complain(
            platform::FormatMessage(finish ? kCannotFinish : kCannotUndo, {path, blocked.empty() ? path : blocked}));
    } else {
        complain(platform::FormatMessage(kRegistryNotPutBack, {path}));
    }
    return false;
}

}  // namespace

std::string RecordPath() {
    return platform::JoinPath(platform::UserConfigFolder(), "engine-update");
}

cUpdateLock::cUpdateLock() {
    const std::string path = RecordPath() + ".lock";
    if (Succeeded(platform::CreateFolders(platform::FolderOf(path)))) {
        m_file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    }
    const bool isLink = m_file < 0 && errno == ELOOP;
    struct stat status {};
    if (m_file >= 0 && (fstat(m_file, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(std::exchange(m_file, -1));
    }
    if (m_file < 0) {
        m_refusal = platform::FormatMessage(isLink ? kLockIsLink : kLockUnusable, {path});
        return;
    }
    while (flock(m_file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        m_refusal = platform::FormatMessage(errno == EWOULDBLOCK ? kLockHeld : kLockUnusable, {path});
        close(std::exchange(m_file, -1));
        return;
    }
}

cUpdateLock::~cUpdateLock() {
    if (m_file >= 0) close(m_file);
}

// The update has undone or committed its changes itself; going over them again from the record is how a failure to do
// so is found, and mended where it can be.
cUpdateRecord::~cUpdateRecord() {
    if (m_written) std::ignore = Recover(m_committed, m_complain);
}

bool cUpdateRecord::Write(const std::vector<tPlannedChange>& changes, const cRegistryBackup::Copies& registry) {
    // A record that was there before stays when this one cannot replace it, and goes all the same.
    const bool written = Save(Describe(kPending, changes, registry));
    m_written = m_written || written;
    return written;
}

// What was kept of the registry is no longer needed.
bool cUpdateRecord::Commit(const std::vector<tPlannedChange>& changes) {
    m_committed = Save(Describe(kCommitted, changes, {}));
    return m_committed;
}

void cUpdateRecord::Finished() {
    if (m_committed && RemoveRecord(true)) m_written = false;
}

bool cUpdateRecord::Fits(const std::vector<tPlannedChange>& changes, const cRegistryBackup::Copies& registry) const {
    cRecordText text(true);
    Describe(text, kPending, changes, registry);
    if (text.Size() <= kLargestRecord) return true;
    m_complain(platform::FormatMessage(kRecordTooLarge, {RecordPath(), text.Size(), kLargestRecord}));
    return false;
}

bool cUpdateRecord::Save(std::string_view text) const {
    const std::string path = RecordPath();
    if (text.size() > kLargestRecord) {
        m_complain(platform::FormatMessage(kRecordTooLarge, {path, text.size(), kLargestRecord}));
        return false;
    }
    if (!WriteRecord(text)) {
        m_complain(platform::FormatMessage(kRecordUnwritable, {path}));
        return false;
    }
    return true;
}

bool RecoverUpdate(const cUpdateLock&, const Complaint& complain) {
    return Recover(std::nullopt, complain);
}

void RecoverUpdateOnStart() {
    if (!Exists(RecordPath()) && !Exists(WritingPath())) return;
    if (const cUpdateLock lock; lock) std::ignore = RecoverUpdate(lock, ToErrorOutput);
}

}  // namespace engine
