#include "xml/SourceColumns.h"

#include <platform/Text.h>

#include <xercesc/framework/XMLRecognizer.hpp>

#include <algorithm>
#include <string_view>

namespace gelvan {
namespace {

enum class Encoding { Utf8, Utf16BigEndian, Utf16LittleEndian, Ucs4BigEndian, Ucs4LittleEndian, Other };

bool StartsWith(std::span<const std::uint8_t> document, std::initializer_list<std::uint8_t> bytes) {
    return document.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), document.begin());
}

// How many bytes a byte-order mark takes, which the parser takes for none of the text.
std::size_t MarkLength(Encoding encoding, std::span<const std::uint8_t> document) {
    switch (encoding) {
        case Encoding::Utf8: return StartsWith(document, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
        case Encoding::Utf16BigEndian: return StartsWith(document, {0xFE, 0xFF}) ? 2 : 0;
        case Encoding::Utf16LittleEndian: return StartsWith(document, {0xFF, 0xFE}) ? 2 : 0;
        case Encoding::Ucs4BigEndian: return StartsWith(document, {0x00, 0x00, 0xFE, 0xFF}) ? 4 : 0;
        case Encoding::Ucs4LittleEndian: return StartsWith(document, {0xFF, 0xFE, 0x00, 0x00}) ? 4 : 0;
        case Encoding::Other: break;
    }
    return 0;
}

// As the parser decides, with its own probe: by a byte-order mark or the first characters, else by the declaration.
// EBCDIC and the encodings that a declaration names have no characters beyond UTF-16's first plane, or are not known.
Encoding EncodingOf(std::span<const std::uint8_t> document) {
    using xercesc::XMLRecognizer;
    switch (XMLRecognizer::basicEncodingProbe(document.data(), document.size())) {
        case XMLRecognizer::UTF_16B: return Encoding::Utf16BigEndian;
        case XMLRecognizer::UTF_16L: return Encoding::Utf16LittleEndian;
        case XMLRecognizer::UCS_4B: return Encoding::Ucs4BigEndian;
        case XMLRecognizer::UCS_4L: return Encoding::Ucs4LittleEndian;
        case XMLRecognizer::UTF_8: break;
        default: return Encoding::Other;
    }

    document = document.subspan(MarkLength(Encoding::Utf8, document));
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

// Walks the units of the document, taking CR LF, CR and LF each for one line break, as the parser does; in XML 1.1
// also CR NEL, NEL and the line separator.
class cWalk {
public:
    cWalk(std::vector<std::pair<std::uint32_t, std::uint32_t>>& wide, bool xml11) : m_wide(wide), m_xml11(xml11) {}

    // One unit that the parser counts as a column, or as a line break; `begins` when a wide character begins there.
    void Unit(std::uint32_t unit, bool begins = false) {
        constexpr std::uint32_t kNextLine = 0x85, kLineSeparator = 0x2028;
        const bool afterCr = std::exchange(m_afterCr, unit == '\r');
        const bool ends11 = m_xml11 && (unit == kNextLine || unit == kLineSeparator);
        if ((unit == '\n' || (ends11 && unit == kNextLine)) && afterCr) return;
        if (unit == '\n' || unit == '\r' || ends11) {
            ++m_line;
            m_column = 1;
            return;
        }
        if (begins) m_wide.emplace_back(m_line, m_column);
        ++m_column;
    }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& m_wide;
    const bool m_xml11;
    std::uint32_t m_line = 1;
    std::uint32_t m_column = 1;
    bool m_afterCr = false;
};

// Hands `take` each of the document's units of `Width` bytes, in the given byte order.
template <std::size_t Width, class Take>
void ForEachUnit(std::span<const std::uint8_t> document, bool bigEndian, Take take) {
    for (std::size_t at = 0; at + Width <= document.size(); at += Width) {
        std::uint32_t unit = 0;
        for (std::size_t byte = 0; byte < Width; ++byte) {
            unit |= std::uint32_t{document[at + byte]} << 8 * (bigEndian ? Width - 1 - byte : byte);
        }
        take(unit);
    }
}

}  // namespace

cSourceColumns::cSourceColumns(std::span<const std::uint8_t> document, bool xml11) {
    constexpr std::uint32_t kFirstHalf = 0xD800, kHalfMask = 0xFC00, kLastOfThePlane = 0xFFFF;
    cWalk walk(m_wide, xml11);
    // The parser makes two UTF-16 units of a character beyond the first plane.
    const auto character = [&](std::uint32_t code) {
        const bool wide = code > kLastOfThePlane;
        walk.Unit(code, wide);
        if (wide) walk.Unit(0);
    };
    const Encoding encoding = EncodingOf(document);
    document = document.subspan(MarkLength(encoding, document));
    switch (encoding) {
        case Encoding::Utf8:
            for (std::string_view text(reinterpret_cast<const char*>(document.data()), document.size());
                 !text.empty();) {
                character(platform::TakeCodePoint(text));
            }
            break;
        case Encoding::Utf16BigEndian:
        case Encoding::Utf16LittleEndian:
            ForEachUnit<2>(document, encoding == Encoding::Utf16BigEndian,
                           [&](std::uint32_t unit) { walk.Unit(unit, (unit & kHalfMask) == kFirstHalf); });
            break;
        case Encoding::Ucs4BigEndian:
        case Encoding::Ucs4LittleEndian:
            ForEachUnit<4>(document, encoding == Encoding::Ucs4BigEndian, character);
            break;
        case Encoding::Other: break;
    }
}

tSourcePosition cSourceColumns::InCharacters(tSourcePosition place) const {
    // In the order of the document, so those on the line in front of the place are one run.
    const auto lineStart = std::ranges::lower_bound(m_wide, std::pair{place.line, 0U});
    const auto before = std::ranges::lower_bound(m_wide, std::pair{place.line, place.column}) - lineStart;
    return {place.line, place.column - static_cast<std::uint32_t>(before)};
}

}  // namespace gelvan
