#include <engine/Package.h>
#include <engine/Strings.h>
#include <platform/Numbers.h>

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "text/Profile.h"
#include "updater/Confinement.h"

namespace engine {
namespace {

constexpr std::string_view kPackedMark = "ZL";
constexpr std::size_t kHeaderBytes = kPackedMark.size() + sizeof(std::uint32_t);
// No deflate stream grows by more, so a larger declared length is refused before memory is taken for it.
constexpr std::size_t kMaxInflation = 1032;
// The lists are indexed in memory, at many times their size.
constexpr std::size_t kMaxListBytes = std::size_t{4} << 20;

// A text that a field must be, and what an entry whose field is not has, as the user is told.
struct Rule {
    bool (*holds)(std::string_view field);
    std::string_view breach;
};

// The comma-separated fields of one entry, taken in turn. One that is missing or breaks its rule spoils the entry, and
// the first of those says why.
class Fields {
public:
    explicit Fields(std::string_view entry) : m_fields(platform::Split(entry, ',')) {}

    bool Valid() const { return m_breach.empty(); }
    std::string_view Breach() const { return m_breach; }
    bool AtEnd() const { return m_next == m_fields.size(); }

    std::string Text(const Rule* rule = nullptr) {
        if (AtEnd()) Break("too few fields");
        const std::string_view field = AtEnd() ? "" : StrTrim(m_fields[m_next++]);
        if (rule && !rule->holds(field)) Break(rule->breach);
        return std::string(field);
    }

    // Decimal, or hexadecimal as in a package's name.
    std::uint32_t Number() {
        const std::string text = Text();
        const auto number = platform::StartsWithNoCase(text, "0x") ? platform::ParseInteger(text.substr(2), 16)
                                                                   : platform::ParseInteger(text);
        if (!(number >= 0 && number <= std::numeric_limits<std::uint32_t>::max())) {
            Break("a number that is not a whole one of at most 32 bits");
        }
        return static_cast<std::uint32_t>(number.value_or(0));
    }

    // Leading zeros of the first three groups may be left out.
    GUID ClassId() {
        std::string text = Text();
        std::size_t start = 1;
        for (const std::size_t digits : {8, 4, 4}) {
            const std::size_t end = text.find('-', start);
            if (end != std::string::npos && end - start < digits) text.insert(start, digits - (end - start), '0');
            start += digits + 1;
        }
        const auto id = platform::ParseGuid(text);
        if (!id) Break("a class id that is none");
        return id.value_or(GUID{});
    }

    void Break(std::string_view breach) {
        if (m_breach.empty()) m_breach = breach;
    }

private:
    std::vector<std::string_view> m_fields;
    std::size_t m_next = 0;
    std::string_view m_breach;
};

std::uint32_t LeadingCount(std::string_view text) {
    return std::max(platform::LeadingInteger(text), 0);
}

tFileVer ParseVersion(std::string_view text) {
    std::vector<std::string_view> parts = platform::Split(text, '.');
    parts.resize(4);
    return {LeadingCount(parts[0]), LeadingCount(parts[1]), LeadingCount(parts[2]), LeadingCount(parts[3])};
}

// A target without a variable is never placed, so it can be anything.
bool IsSafeTarget(std::string_view target) {
    return !HasPathVariable(target) || IsConfinedPath(UnsolvePath(target));
}

constexpr Rule kTarget{IsSafeTarget, "a target that does not stay below the folder of its path variable"};
constexpr Rule kRemoteName{IsBareFileName, "a remote file that is not a bare file name"};
constexpr Rule kKeyName{IsKeyName, "a registry name that is empty or holds a backslash or a control character"};
constexpr Rule kExtension{IsExtensionKey, "an extension that is not a registry name starting with '.'"};

// Where the user is shown a text of the package: within quotes, without control characters, and cut to a line's length.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    std::string quoted = "\"";
    for (const char c : text.substr(0, kLongest)) quoted += IsControlCharacter(c) ? '?' : c;
    return quoted + (text.size() > kLongest ? "...\"" : "\"");
}

std::string EntryOf(std::string_view section, std::size_t number, std::string_view entry) {
    return platform::Concat("entry ", std::to_string(number), " of its section ", section, ", ", Quoted(entry));
}

// The values of the keys "1", "2" and so on, up to the first that is missing or empty.
std::vector<std::string_view> Entries(const cProfile& profile, std::string_view section) {
    std::vector<std::string_view> entries;
    while (true) {
        const std::string_view entry = profile.Get(section, std::to_string(entries.size() + 1));
        if (entry.empty()) return entries;
        entries.push_back(entry);
    }
}

// Each builder says, in `refusal`, what it refused.
bool BuildLibList(const cProfile& profile, tPackageLists& lists, std::string& refusal) {
    FileNumber number = 0;
    for (const std::string_view entry : Entries(profile, "Files")) {
        const bool removal = entry.starts_with('-');
        Fields f(entry.substr(removal ? 1 : 0));
        if (removal) {
            lists.fileRemoves[++number] = f.Text(&kTarget);
        } else {
            lists.fileAdds[++number] = {.target = f.Text(&kTarget),
                                        .remoteName = f.Text(&kRemoteName),
                                        .size = LeadingCount(f.Text()),
                                        .name = f.Text(),
                                        .text = f.Text(),
                                        .version = ParseVersion(f.Text())};
        }
        if (!f.Valid()) {
            refusal = platform::Concat(EntryOf("Files", number, entry), ", has ", f.Breach());
            return false;
        }
    }
    return true;
}

// An entry that starts with `name`, and how the fields after it are read. Braced lists take them from left to right.
struct EntryKind {
    std::string_view name;
    void (*read)(Fields& f, tPackageLists& lists);
};

constexpr EntryKind kComponentKinds[] = {
    {"+tandrelle",
     [](Fields& f, tPackageLists& lists) {
         lists.componentAdds.push_back({f.Text(&kKeyName), f.Number(), {f.Number(), f.Number()}, f.Number()});
     }},
    {"-tandrelle", [](Fields& f, tPackageLists& lists) { lists.componentRemoves.push_back(f.Text(&kKeyName)); }},
    {"+quilletIE", [](Fields& f, tPackageLists& lists) { lists.registeredPlugInAdds.push_back(f.Number()); }},
    {"-quilletIE", [](Fields& f, tPackageLists& lists) { lists.registeredPlugInRemoves.push_back(f.Number()); }},
    {"+quilletNS", [](Fields& f, tPackageLists& lists) { lists.copiedPlugInAdds.push_back(f.Number()); }},
    {"-quilletNS", [](Fields& f, tPackageLists& lists) { lists.copiedPlugInRemoves.push_back(f.Number()); }},
};

constexpr EntryKind kLinkKinds[] = {
    {"+tandrelle",
     [](Fields& f, tPackageLists& lists) {
         lists.linkAdds.push_back({{f.Text(&kKeyName), f.Text(&kKeyName)}, f.Number(), f.AtEnd() ? "" : f.Text()});
     }},
    {"-tandrelle",
     [](Fields& f, tPackageLists& lists) {
         lists.linkRemoves.push_back({f.Text(&kKeyName), f.Text(&kKeyName)});
     }},
    {"+MIME",
     [](Fields& f, tPackageLists& lists) {
         tLnkMIMEAdd link{f.Text(&kKeyName), f.Text(&kExtension), f.ClassId(), f.Text(&kKeyName)};
         link.progId += '.' + std::to_string(f.Number());
         link.fullPage = f.Number() == 1;
         lists.mimeAdds.push_back(std::move(link));
     }},
    {"-MIME", [](Fields& f, tPackageLists& lists) { lists.mimeRemoves.push_back(f.Text(&kKeyName)); }},
};

bool BuildList(const cProfile& profile, std::string_view section, std::span<const EntryKind> kinds,
               tPackageLists& lists, std::string& refusal) {
    std::size_t number = 0;
    for (const std::string_view entry : Entries(profile, section)) {
        ++number;
        Fields fields(entry);
        const std::string name = fields.Text();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const EntryKind& k) { return k.name == name; });
        if (kind == kinds.end()) {
            fields.Break("a kind that the section does not know");
        } else {
            kind->read(fields, lists);
        }
        if (!fields.Valid()) {
            refusal = platform::Concat(EntryOf(section, number, entry), ", has ", fields.Breach());
            return false;
        }
    }
    return true;
}

bool BuildCmpList(const cProfile& profile, tPackageLists& lists, std::string& refusal) {
    if (!BuildList(profile, "Components", kComponentKinds, lists, refusal)) return false;
    for (const tCmpTandrelleAdd& component : lists.componentAdds) {
        const auto told = platform::Concat("its section Components adds the component ", Quoted(component.keyName));
        if (component.id == kNoId) {
            refusal = platform::Concat(told, " with the ids that stand for none");
            return false;
        }
        // Its library is loaded from the engine's folder even when the file could not be placed.
        const auto file = lists.fileAdds.find(component.file);
        if (file != lists.fileAdds.end() && !IsConfinedPath(UnsolvePath(file->second.target))) {
            refusal = platform::Concat(told, " with the library ", Quoted(file->second.target),
                                       ", which does not stay below the engine's folder");
            return false;
        }
    }
    return true;
}

bool BuildLnkList(const cProfile& profile, tPackageLists& lists, std::string& refusal) {
    return BuildList(profile, "Links", kLinkKinds, lists, refusal);
}

}  // namespace

std::optional<platform::Bytes> Unpack(platform::ByteSpan download) {
    if (!platform::AsText(download).starts_with(kPackedMark)) return platform::Bytes(download.begin(), download.end());
    if (download.size() < kHeaderBytes) return std::nullopt;
    std::size_t declared = 0;
    for (std::size_t i = kHeaderBytes; i > kPackedMark.size(); --i) declared = declared << 8 | download[i - 1];
    const platform::ByteSpan stream = download.subspan(kHeaderBytes);
    if (declared > kMaxPackageBytes || declared > stream.size() * kMaxInflation) return std::nullopt;

    // The spare byte shows a stream that is longer than declared, even when that is 0.
    platform::Bytes content(declared + 1);
    uLongf length = content.size();
    if (uncompress(content.data(), &length, stream.data(), stream.size()) != Z_OK || length != declared) {
        return std::nullopt;
    }
    content.pop_back();
    return content;
}

std::optional<tPackage> ReadPackage(platform::ByteSpan download) {
    const auto content = Unpack(download);
    if (!content || content->size() > kMaxListBytes) return std::nullopt;
    const cProfile profile(platform::AsText(*content));
    const auto part = [&](std::string_view key) { return LeadingCount(profile.Get("Current", key)); };
    tPackage package{{part("Major"), part("Minor"), part("Build"), part("Patch")},
                     std::string(profile.Get("Current", "Errors"))};

    tPackageLists lists;
    if (!IsConfinedPath(package.errorLibrary)) {
        package.refusal = platform::Concat("it names the error-text library ", Quoted(package.errorLibrary),
                                           ", which does not stay below the engine's folder");
    } else if (BuildLibList(profile, lists, package.refusal) && BuildCmpList(profile, lists, package.refusal) &&
               BuildLnkList(profile, lists, package.refusal)) {
        package.lists = std::move(lists);
    }
    return package;
}

}  // namespace engine
