#include "xml/SourceColumns.h"

#include <platform/Text.h>

#include <algorithm>
#include <string_view>

namespace gelvan {
namespace {

enum class Encoding { Utf8, Utf16BigEndian, Utf16LittleEndian, Other };

// As the parser decides: by a byte-order mark or the first characters, else by the declaration, else UTF-8.
Encoding EncodingOf(std::span<const std::uint8_t> document) {
    const auto startsWith = [&](std::initializer_list<std::uint8_t> bytes) {
        return document.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), document.begin());
    };
    if (startsWith({0xFE, 0xFF}) || startsWith({0x00, 0x3C, 0x00, 0x3F})) return Encoding::Utf16BigEndian;
    if (startsWith({0xFF, 0xFE}) || startsWith({0x3C, 0x00, 0x3F, 0x00})) return Encoding::Utf16LittleEndian;

    const std::string_view text(reinterpret_cast<const char*>(document.data()), document.size());
    if (!text.starts_with("<?xml")) return Encoding::Utf8;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return Encoding::Utf8;
    const std::size_t open = declaration.find_first_of("\"'", name);
    if (open == std::string_view::npos) return Encoding::Utf8;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    const std::string_view value = declaration.substr(open + 1, close - open - 1);
    return platform::EqualsNoCase(value, "UTF-8") || platform::EqualsNoCase(value, "UTF8") ? Encoding::Utf8
                                                                                           : Encoding::Other;
}

// Walks the units of the document, taking CR LF, CR and LF each for one line break, as the parser does.
class cWalk {
public:
    explicit cWalk(std::vector<std::pair<std::uint32_t, std::uint32_t>>& wide) : m_wide(wide) {}

    // One unit that the parser counts as a column, or as a line break; `begins` when a wide character begins there.
    void Unit(std::uint32_t unit, bool begins = false) {
        const bool afterCr = std::exchange(m_afterCr, unit == '\r');
        if (unit == '\n' && afterCr) return;
        if (unit == '\n' || unit == '\r') {
            ++m_line;
            m_column = 1;
            return;
        }
        if (begins) m_wide.emplace_back(m_line, m_column);
        ++m_column;
    }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& m_wide;
    std::uint32_t m_line = 1;
    std::uint32_t m_column = 1;
    bool m_afterCr = false;
};

}  // namespace

cSourceColumns::cSourceColumns(std::span<const std::uint8_t> document) {
    constexpr std::uint8_t kFourByteLead = 0xF0, kLeadMask = 0xF8, kContinuation = 0x80, kContinuationMask = 0xC0;
    constexpr std::uint32_t kFirstHalf = 0xD800, kHalfMask = 0xFC00;
    cWalk walk(m_wide);
    const Encoding encoding = EncodingOf(document);
    // The parser takes a byte-order mark for none of the text.
    const bool marked = encoding == Encoding::Utf8
                            ? document.size() >= 3 && document[0] == 0xEF && document[1] == 0xBB && document[2] == 0xBF
                            : document.size() >= 2 && (document[0] == 0xFE || document[0] == 0xFF);
    document = document.subspan(marked ? (encoding == Encoding::Utf8 ? 3 : 2) : 0);
    if (encoding == Encoding::Utf8) {
        for (const std::uint8_t byte : document) {
            if ((byte & kContinuationMask) == kContinuation) continue;
            const bool wide = (byte & kLeadMask) == kFourByteLead;
            walk.Unit(byte, wide);
            if (wide) walk.Unit(0);
        }
    } else if (encoding != Encoding::Other) {
        const bool big = encoding == Encoding::Utf16BigEndian;
        for (std::size_t at = 0; at + 1 < document.size(); at += 2) {
            const std::uint32_t unit =
                big ? (document[at] << 8U) | document[at + 1] : (document[at + 1] << 8U) | document[at];
            walk.Unit(unit, (unit & kHalfMask) == kFirstHalf);
        }
    }
}

tSourcePosition cSourceColumns::InCharacters(tSourcePosition place) const {
    const auto line = std::ranges::equal_range(m_wide, place.line, {}, &std::pair<std::uint32_t, std::uint32_t>::first);
    const auto before = std::ranges::count_if(line, [&](const auto& wide) { return wide.second < place.column; });
    return {place.line, place.column - static_cast<std::uint32_t>(before)};
}

}  // namespace gelvan
