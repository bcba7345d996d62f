#include "updater/UpdateRecord.h"

#include <platform/Files.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

namespace engine {
namespace {

using platform::RegistryKey;
using platform::RegistryValue;
using Node = cRegistryBackup::Node;
using Fields = std::vector<std::string>;

constexpr std::uint64_t kLargestRecord = std::uint64_t{64} << 20;
constexpr std::string_view kPending = "pending";
constexpr std::string_view kCommitted = "committed";
constexpr std::string_view kNoFile = "-";
constexpr std::string_view kMachineRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT"};
// The registry holds no key deeper, and putting a deeper one back would go as deep into the stack.
constexpr std::ptrdiff_t kDeepestSubKey = 512;

struct tRecord {
    bool committed = false;
    std::vector<tPlannedChange> changes;
    cRegistryBackup::Copies registry;
};

std::string RecordPath() {
    return platform::JoinPath(platform::UserConfigFolder(), "engine-update");
}

// --- Writing ---

std::string Escape(std::string_view field) {
    std::string escaped;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || byte < ' ' || byte == 0x7F) {
            escaped += '%' + platform::ToHex(byte, 2);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void AddLine(std::string& text, std::initializer_list<std::string_view> fields) {
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        if (field != fields.begin()) text += '\t';
        text += Escape(*field);
    }
    text += '\n';
}

std::string ToText(const std::optional<FileId>& file) {
    if (!file) return std::string(kNoFile);
    return std::to_string(file->device) + ':' + std::to_string(file->inode);
}

void AddValue(std::string& text, const std::string& name, const RegistryValue& value) {
    if (const auto* string = std::get_if<std::string>(&value)) {
        AddLine(text, {"value", name, "text", *string});
    } else if (const auto* number = std::get_if<DWORD>(&value)) {
        AddLine(text, {"value", name, "number", std::to_string(*number)});
    } else {
        std::string hex;
        for (const std::uint8_t byte : std::get<platform::Bytes>(value)) hex += platform::ToHex(byte, 2);
        AddLine(text, {"value", name, "bytes", hex});
    }
}

void AddKey(std::string& text, const Node& node, const std::string& below) {
    if (!below.empty()) AddLine(text, {"subkey", below});
    for (const auto& [name, value] : node.values) AddValue(text, name, value);
    for (const auto& [name, subKey] : node.subKeys) AddKey(text, subKey, below.empty() ? name : below + '\\' + name);
}

std::string Describe(std::string_view state, const std::vector<tPlannedChange>& changes,
                     const cRegistryBackup::Copies& registry) {
    std::string text;
    AddLine(text, {"update", state});
    for (const tPlannedChange& change : changes) {
        AddLine(text, {"change", change.path, ToText(change.original), change.kept, change.staged});
        for (const std::string& folder : change.folders) AddLine(text, {"folder", folder});
    }
    for (const auto& [key, node] : registry) {
        AddLine(text, {node ? "key" : "nokey", key.Path()});
        if (node) AddKey(text, *node, {});
    }
    return text;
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

    // An update only backs up the machine's part of the registry.
    static bool IsMachineKey(std::string_view path) {
        return std::ranges::any_of(kMachineRoots, [&](std::string_view root) {
            return path == root || path.starts_with(platform::Concat(root, "\\"));
        });
    }

    bool Folder(const std::string& folder) {
        if (m_record->changes.empty()) return false;
        m_record->changes.back().folders.push_back(folder);
        return true;
    }

    bool Key(std::string_view path, bool existed) {
        const auto key = IsMachineKey(path) ? KeyNamed(path) : std::nullopt;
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

std::optional<tRecord> ReadRecord(const std::string& path) {
    platform::Bytes content;
    if (Failed(platform::ReadFile(path, content, kLargestRecord))) return std::nullopt;
    tRecord record;
    if (!cRecordReader().Read(platform::AsText(content), record)) return std::nullopt;
    // What no update of this installation can have written down is left alone: nothing outside it is moved or removed.
    std::erase_if(record.changes, [](const tPlannedChange& change) { return !IsConfined(change); });
    return record;
}

bool RemoveRecord() {
    return unlink(RecordPath().c_str()) == 0 || errno == ENOENT;
}

// Rolls the recorded update back or finishes it, as the record says or, from the process that wrote it, as `committed`
// says; the record goes only when that is done, so that whatever could not be done is tried again by the next process.
// A record that cannot be read tells nothing that could be done, and goes too.
bool Recover(std::optional<bool> committed) {
    const std::string path = RecordPath();
    if (!platform::StampOfFile(path)) return true;
    bool done = true;
    if (auto record = ReadRecord(path); record && committed.value_or(record->committed)) {
        done = Finish(record->changes);
    } else if (record) {
        done = RollBack(record->changes);
        done = cRegistryBackup(std::move(record->registry)).PutBack() && done;
    }
    return done && RemoveRecord();
}

}  // namespace

cUpdateLock::cUpdateLock() {
    const std::string path = RecordPath() + ".lock";
    if (Failed(platform::CreateFolders(platform::FolderOf(path)))) return;
    m_file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (m_file >= 0 && flock(m_file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        close(m_file);
        m_file = -1;
    }
}

cUpdateLock::~cUpdateLock() {
    if (m_file >= 0) close(m_file);
}

// The update has undone or committed its changes itself; going over them again from the record is how a failure to do
// so is found, and mended where it can be.
cUpdateRecord::~cUpdateRecord() {
    if (m_written) std::ignore = Recover(m_committed);
}

bool cUpdateRecord::Write(const std::vector<tPlannedChange>& changes, const cRegistryBackup::Copies& registry) {
    const std::string text = Describe(kPending, changes, registry);
    // A record that was there before stays when this one cannot replace it, and goes all the same.
    const bool written = Succeeded(platform::ReplaceFile(RecordPath(), platform::AsBytes(text)));
    m_written = m_written || written;
    return written;
}

// What was kept of the registry is no longer needed.
bool cUpdateRecord::Commit(const std::vector<tPlannedChange>& changes) {
    m_committed = Succeeded(platform::ReplaceFile(RecordPath(), platform::AsBytes(Describe(kCommitted, changes, {}))));
    return m_committed;
}

bool RecoverUpdate(const cUpdateLock&) {
    return Recover(std::nullopt);
}

void RecoverUpdateOnStart() {
    if (!platform::StampOfFile(RecordPath())) return;
    if (const cUpdateLock lock; lock) std::ignore = RecoverUpdate(lock);
}

}  // namespace engine
