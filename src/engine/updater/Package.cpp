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

// The comma-separated fields of one entry, taken in turn. One that is missing or breaks its rule spoils the entry.
class Fields {
public:
    explicit Fields(std::string_view entry) : m_fields(platform::Split(entry, ',')) {}

    bool Valid() const { return m_valid; }
    bool AtEnd() const { return m_next == m_fields.size(); }

    std::string Text(bool (*rule)(std::string_view) = nullptr) {
        m_valid = m_valid && !AtEnd();
        const std::string_view field = AtEnd() ? "" : StrTrim(m_fields[m_next++]);
        m_valid = m_valid && (!rule || rule(field));
        return std::string(field);
    }

    // Decimal, or hexadecimal as in a package's name.
    std::uint32_t Number() {
        const std::string text = Text();
        const auto number = platform::StartsWithNoCase(text, "0x") ? platform::ParseInteger(text.substr(2), 16)
                                                                   : platform::ParseInteger(text);
        m_valid = m_valid && number >= 0 && number <= std::numeric_limits<std::uint32_t>::max();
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
        m_valid = m_valid && id;
        return id.value_or(GUID{});
    }

private:
    std::vector<std::string_view> m_fields;
    std::size_t m_next = 0;
    bool m_valid = true;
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

// The values of the keys "1", "2" and so on, up to the first that is missing or empty.
std::vector<std::string_view> Entries(const cProfile& profile, std::string_view section) {
    std::vector<std::string_view> entries;
    while (true) {
        const std::string_view entry = profile.Get(section, std::to_string(entries.size() + 1));
        if (entry.empty()) return entries;
        entries.push_back(entry);
    }
}

bool BuildLibList(const cProfile& profile, tPackageLists& lists) {
    FileNumber number = 0;
    for (const std::string_view entry : Entries(profile, "Files")) {
        const bool removal = entry.starts_with('-');
        Fields f(entry.substr(removal ? 1 : 0));
        if (removal) {
            lists.fileRemoves[++number] = f.Text(IsSafeTarget);
        } else {
            lists.fileAdds[++number] = {.target = f.Text(IsSafeTarget),
                                        .remoteName = f.Text(IsBareFileName),
                                        .size = LeadingCount(f.Text()),
                                        .name = f.Text(),
                                        .text = f.Text(),
                                        .version = ParseVersion(f.Text())};
        }
        if (!f.Valid()) return false;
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
         lists.componentAdds.push_back({f.Text(IsKeyName), f.Number(), {f.Number(), f.Number()}, f.Number()});
     }},
    {"-tandrelle", [](Fields& f, tPackageLists& lists) { lists.componentRemoves.push_back(f.Text(IsKeyName)); }},
    {"+quilletIE", [](Fields& f, tPackageLists& lists) { lists.registeredPlugInAdds.push_back(f.Number()); }},
    {"-quilletIE", [](Fields& f, tPackageLists& lists) { lists.registeredPlugInRemoves.push_back(f.Number()); }},
    {"+quilletNS", [](Fields& f, tPackageLists& lists) { lists.copiedPlugInAdds.push_back(f.Number()); }},
    {"-quilletNS", [](Fields& f, tPackageLists& lists) { lists.copiedPlugInRemoves.push_back(f.Number()); }},
};

constexpr EntryKind kLinkKinds[] = {
    {"+tandrelle",
     [](Fields& f, tPackageLists& lists) {
         lists.linkAdds.push_back({{f.Text(IsKeyName), f.Text(IsKeyName)}, f.Number(), f.AtEnd() ? "" : f.Text()});
     }},
    {"-tandrelle",
     [](Fields& f, tPackageLists& lists) {
         lists.linkRemoves.push_back({f.Text(IsKeyName), f.Text(IsKeyName)});
     }},
    {"+MIME",
     [](Fields& f, tPackageLists& lists) {
         tLnkMIMEAdd link{f.Text(IsKeyName), f.Text(IsExtensionKey), f.ClassId(), f.Text(IsKeyName)};
         link.progId += '.' + std::to_string(f.Number());
         link.fullPage = f.Number() == 1;
         lists.mimeAdds.push_back(std::move(link));
     }},
    {"-MIME", [](Fields& f, tPackageLists& lists) { lists.mimeRemoves.push_back(f.Text(IsKeyName)); }},
};

bool BuildList(const std::vector<std::string_view>& entries, std::span<const EntryKind> kinds, tPackageLists& lists) {
    for (const std::string_view entry : entries) {
        Fields fields(entry);
        const std::string name = fields.Text();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const EntryKind& k) { return k.name == name; });
        if (kind == kinds.end()) return false;
        kind->read(fields, lists);
        if (!fields.Valid()) return false;
    }
    return true;
}

bool BuildCmpList(const cProfile& profile, tPackageLists& lists) {
    const auto isSound = [&](const tCmpTandrelleAdd& component) {
        if (component.id == kNoId) return false;
        // Its library is loaded from the engine's folder even when the file could not be placed.
        const auto file = lists.fileAdds.find(component.file);
        return file == lists.fileAdds.end() || IsConfinedPath(UnsolvePath(file->second.target));
    };
    return BuildList(Entries(profile, "Components"), kComponentKinds, lists) &&
           std::all_of(lists.componentAdds.begin(), lists.componentAdds.end(), isSound);
}

bool BuildLnkList(const cProfile& profile, tPackageLists& lists) {
    return BuildList(Entries(profile, "Links"), kLinkKinds, lists);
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
    if (IsConfinedPath(package.errorLibrary) && BuildLibList(profile, lists) && BuildCmpList(profile, lists) &&
        BuildLnkList(profile, lists)) {
        package.lists = std::move(lists);
    }
    return package;
}

}  // namespace engine
