#include "xml/SourceColumns.h"

#include <platform/Text.h>

#include <xercesc/framework/XMLRecognizer.hpp>

#include <algorithm>
#include <string_view>

namespace gelvan {
namespace {

constexpr char32_t kNextLine = 0x85, kLineSeparator = 0x2028, kLastOfThePlane = 0xFFFF;

bool StartsWith(std::span<const std::uint8_t> document, std::initializer_list<std::uint8_t> bytes) {
    return document.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), document.begin());
}

// The encoding that the declaration names, "UTF-8" when it names none.
std::string_view DeclaredEncoding(std::span<const std::uint8_t> document) {
    const std::string_view text(reinterpret_cast<const char*>(document.data()), document.size());
    if (!text.starts_with("<?xml")) return "UTF-8";
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return "UTF-8";
    const std::size_t open = declaration.find_first_of("\"'", name);
    if (open == std::string_view::npos) return "UTF-8";
    const std::size_t close = declaration.find(declaration[open], open + 1);
    return declaration.substr(open + 1, close - open - 1);
}

bool IsUtf8(std::string_view encoding) {
    return platform::EqualsNoCase(encoding, "UTF-8") || platform::EqualsNoCase(encoding, "UTF8");
}

// Those whose bytes are their characters' code points, or at least take the place of one that is as special to the
// parser: every part of ISO 8859 has C1 where Unicode has it.
bool IsOneByteACharacter(std::string_view encoding) {
    return platform::StartsWithNoCase(encoding, "ISO-8859-") || platform::EqualsNoCase(encoding, "US-ASCII") ||
           platform::EqualsNoCase(encoding, "ASCII");
}

// A unit of `width` bytes at `at`, in the given byte order.
std::uint32_t UnitAt(std::span<const std::uint8_t> document, std::size_t at, std::size_t width, bool bigEndian) {
    std::uint32_t unit = 0;
    for (std::size_t byte = 0; byte < width; ++byte) {
        unit |= std::uint32_t{document[at + byte]} << 8 * (bigEndian ? width - 1 - byte : byte);
    }
    return unit;
}

}  // namespace

// As the parser decides, with its own probe: by a byte-order mark or the first characters, else by the declaration.
// Of the encodings that a declaration names, those of ISO 8859 and ASCII have a byte a character; EBCDIC and the others
// have no characters beyond UTF-16's first plane, or are not known. A byte-order mark is none of the text.
void cSourceColumns::FindLines() const {
    using xercesc::XMLRecognizer;
    std::size_t mark = 0;
    switch (XMLRecognizer::basicEncodingProbe(m_document.data(), m_document.size())) {
        case XMLRecognizer::UTF_16B:
            m_encoding = Encoding::Utf16BigEndian;
            mark = StartsWith(m_document, {0xFE, 0xFF}) ? 2 : 0;
            break;
        case XMLRecognizer::UTF_16L:
            m_encoding = Encoding::Utf16LittleEndian;
            mark = StartsWith(m_document, {0xFF, 0xFE}) ? 2 : 0;
            break;
        case XMLRecognizer::UCS_4B:
            m_encoding = Encoding::Ucs4BigEndian;
            mark = StartsWith(m_document, {0x00, 0x00, 0xFE, 0xFF}) ? 4 : 0;
            break;
        case XMLRecognizer::UCS_4L:
            m_encoding = Encoding::Ucs4LittleEndian;
            mark = StartsWith(m_document, {0xFF, 0xFE, 0x00, 0x00}) ? 4 : 0;
            break;
        case XMLRecognizer::UTF_8: {
            mark = StartsWith(m_document, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
            const std::string_view declared = DeclaredEncoding(m_document.subspan(mark));
            m_encoding = IsUtf8(declared)                ? Encoding::Utf8
                         : IsOneByteACharacter(declared) ? Encoding::OneByte
                                                         : Encoding::Other;
            break;
        }
        default: m_encoding = Encoding::Other;
    }

    // CR LF, CR and LF each end a line, as the parser takes them; in XML 1.1 also CR NEL, NEL and the line separator.
    m_lineStarts.assign(1, mark);
    m_lineMarkup.assign(1, {});
    m_lineShifts.assign(1, 0);
    tMarkup markup;
    std::uint32_t shift = 0;
    for (std::size_t at = mark; at < m_document.size();) {
        const tCharacter character = CharacterAt(at);
        at = character.next;
        const bool counted = EndsParserLine(character.code, markup);
        markup.Take(character.code);
        if (!EndsLine(character.code)) continue;
        if (!counted) {
            ++shift;
            continue;
        }
        if (character.code == '\r' && at < m_document.size()) {
            const tCharacter next = CharacterAt(at);
            if (next.code == '\n' || (m_xml11 && next.code == kNextLine)) at = next.next;
        }
        m_lineStarts.push_back(at);
        m_lineMarkup.push_back(markup);
        m_lineShifts.push_back(shift);
    }
}

bool cSourceColumns::tMarkup::Ends(std::u32string_view end) const {
    return std::equal(end.rbegin(), end.rend(), m_recent.rbegin());
}

// Only so far as it takes to know where markup ends: a '>' in a quoted value ends no tag, nor one in a comment.
void cSourceColumns::tMarkup::Take(char32_t code) {
    std::shift_left(m_recent.begin(), m_recent.end(), 1);
    m_recent.back() = code;
    if (m_quote != 0) {
        if (code == m_quote) m_quote = 0;
        return;
    }
    switch (m_kind) {
        case Kind::Text:
            if (code == '<') m_kind = Kind::Tag;
            break;
        case Kind::Tag:
        case Kind::Declaration:
            if (Ends(U"<?")) {
                Open(Kind::Instruction);
            } else if (Ends(U"<!--")) {
                Open(Kind::Comment);
            } else if (Ends(U"<![CDATA[") && m_outer == Kind::Text && m_brackets == 0) {
                Open(Kind::Cdata);
            } else if (Ends(U"<!")) {
                m_kind = Kind::Declaration;
            } else if (code == '"' || code == '\'') {
                m_quote = code;
            } else if (code == '[' && m_kind == Kind::Declaration && !Ends(U"<![")) {  // that of a CDATA section
                ++m_brackets;
            } else if (code == ']' && m_brackets != 0) {
                --m_brackets;
            } else if (code == '>' && m_brackets == 0) {
                m_kind = m_outer = Kind::Text;
            }
            break;
        case Kind::Comment:
            if (Ends(U"-->")) m_kind = m_outer;
            break;
        case Kind::Instruction:
            if (Ends(U"?>")) {
                m_kind = m_outer;
            } else if (platform::IsSpace(code) || code == kNextLine || code == kLineSeparator) {  // as in XML 1.1
                m_instructionSpace = true;
            } else if (m_instructionSpace) {
                m_instructionData = true;
            }
            break;
        case Kind::Cdata:
            if (Ends(U"]]>")) m_kind = Kind::Text;
            break;
    }
}

cSourceColumns::tCharacter cSourceColumns::CharacterAt(std::size_t at) const {
    constexpr std::uint32_t kHalfMask = 0xFC00, kFirstHalf = 0xD800, kSecondHalf = 0xDC00;
    const bool bigEndian = m_encoding == Encoding::Utf16BigEndian || m_encoding == Encoding::Ucs4BigEndian;
    switch (m_encoding) {
        case Encoding::Utf8: {
            std::string_view text(reinterpret_cast<const char*>(m_document.data() + at), m_document.size() - at);
            const char32_t code = platform::TakeCodePoint(text);
            return {code, m_document.size() - text.size()};
        }
        case Encoding::Utf16BigEndian:
        case Encoding::Utf16LittleEndian: {
            if (at + 2 > m_document.size()) return {0, m_document.size()};  // an odd byte at the end
            const std::uint32_t unit = UnitAt(m_document, at, 2, bigEndian);
            if ((unit & kHalfMask) == kFirstHalf && at + 4 <= m_document.size() &&
                (UnitAt(m_document, at + 2, 2, bigEndian) & kHalfMask) == kSecondHalf) {
                return {kLastOfThePlane + 1, at + 4};
            }
            return {unit, at + 2};
        }
        case Encoding::Ucs4BigEndian:
        case Encoding::Ucs4LittleEndian: {
            if (at + 4 > m_document.size()) return {0, m_document.size()};
            const std::uint32_t code = UnitAt(m_document, at, 4, bigEndian);
            return {code, at + 4};
        }
        case Encoding::OneByte: return {m_document[at], at + 1};
        case Encoding::Other: break;
    }
    return {0, m_document.size()};
}

bool cSourceColumns::EndsLine(char32_t code) const {
    return code == '\n' || code == '\r' || (m_xml11 && (code == kNextLine || code == kLineSeparator));
}

// The parser of XML 1.1 skips the line separator as white space in markup without counting the line that it ends.
bool cSourceColumns::EndsParserLine(char32_t code, const tMarkup& markup) const {
    return EndsLine(code) && !(code == kLineSeparator && markup.SkipsSpace());
}

// In XML 1.0 the parser gives NEL and the line separator a column only in text, and there not right behind a ']'.
std::uint32_t cSourceColumns::ParserColumns(char32_t code, const tMarkup& markup) const {
    if (code == kNextLine || code == kLineSeparator) {
        return m_xml11 || (!markup.IsOpen() && !markup.AfterBracket()) ? 1 : 0;
    }
    return code > kLastOfThePlane ? 2 : 1;
}

cSourceColumns::tWalk cSourceColumns::LineStart(std::uint32_t line) const {
    return {m_lineStarts[line - 1], m_lineMarkup[line - 1], {line + m_lineShifts[line - 1], 1}};
}

// The parser's columns on the line up to the place; one that it gives no column stands before the place. A line that
// the parser does not count ends on the way.
cSourceColumns::tWalk cSourceColumns::WalkToParserColumn(std::uint32_t line, std::uint32_t parserColumn) const {
    tWalk walk = LineStart(line);
    std::uint32_t parser = 1;
    while (walk.at < m_document.size()) {
        const tCharacter character = CharacterAt(walk.at);
        const std::uint32_t columns = ParserColumns(character.code, walk.markup);
        if (EndsParserLine(character.code, walk.markup) || parser + columns > parserColumn) break;
        if (parser == parserColumn && columns != 0) break;
        parser += columns;
        walk.place = EndsLine(character.code) ? walk.place.LineStart(walk.place.line + 1)
                                              : tSourcePosition{walk.place.line, walk.place.column + 1};
        walk.markup.Take(character.code);
        walk.at = character.next;
    }
    walk.place.column += parserColumn - std::min(parser, parserColumn);
    return walk;
}

// On from a place by characters as the parser handed them over, where a reference that stands for one character is
// one. Past the line's end each is a column.
tSourcePosition cSourceColumns::WalkCharacters(tWalk walk, std::uint32_t characters) const {
    while (characters != 0 && walk.at < m_document.size()) {
        tCharacter character = CharacterAt(walk.at);
        if (EndsParserLine(character.code, walk.markup)) break;
        if (EndsLine(character.code)) {  // none that the parser hands over
            walk.place = walk.place.LineStart(walk.place.line + 1);
            walk.markup.Take(character.code);
            walk.at = character.next;
            continue;
        }
        const std::uint32_t length =
            character.code == '&' && walk.markup.TakesReferences() ? ReferenceLength(walk.at) : 1;
        for (std::uint32_t taken = 0; taken < length; ++taken) {
            character = CharacterAt(walk.at);
            walk.markup.Take(character.code);
            walk.at = character.next;
        }
        walk.place.column += length;
        --characters;
    }
    return {walk.place.line, walk.place.column + characters};
}

// The characters of the reference that begins at the '&' at `at`, when it stands for one character: a character
// reference or one of the five predefined entities. Else 1, for the '&' alone: what an entity of the document's own
// stands for is not counted, its reference is.
std::uint32_t cSourceColumns::ReferenceLength(std::size_t at) const {
    std::u32string name;
    for (at = CharacterAt(at).next; at < m_document.size();) {
        const tCharacter character = CharacterAt(at);
        at = character.next;
        if (character.code == ';') {
            const bool single = name.starts_with(U'#') || name == U"lt" || name == U"gt" || name == U"amp" ||
                                name == U"apos" || name == U"quot";
            return single ? static_cast<std::uint32_t>(name.size() + 2) : 1;
        }
        if (!platform::IsAlphanumeric(character.code) && character.code != '#') break;
        name += character.code;
    }
    return 1;
}

tSourcePosition cSourceColumns::InCharacters(tSourcePosition place) const {
    if (place.parserColumn == 0) return place;
    if (m_lineStarts.empty()) FindLines();
    if (m_encoding == Encoding::Other || place.line == 0 || place.line > m_lineStarts.size()) return AsCounted(place);
    if (place.parserColumn == tSourcePosition::kLineStart)
        return WalkCharacters(LineStart(place.line), place.column - 1);
    const tWalk here = WalkToParserColumn(place.line, place.parserColumn);
    if (place.column < place.parserColumn)
        return {here.place.line, here.place.column - (place.parserColumn - place.column)};
    return WalkCharacters(here, place.column - place.parserColumn);
}

}  // namespace gelvan
