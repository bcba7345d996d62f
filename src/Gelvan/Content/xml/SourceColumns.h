#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "compiler/job/CompileErrors.h"

namespace gelvan {

// The parser counts columns in UTF-16 units, so a character beyond them, such as an emoji, takes two of its columns,
// and in XML 1.0 it gives NEL and the line separator none in markup (tags, comments, CDATA sections, processing
// instructions, declarations) and one in the text between but behind a ']'; in XML 1.1 it counts no line for a line
// separator that it skips as white space in markup. This puts the places that it gives right, in characters and the
// document's lines, for a diagnostic: it decodes only the line of the place, and finds where the lines begin only once
// a diagnostic asks. A place counted on from one that the parser gave counts the characters that the parser handed
// over, where a character reference or one of the five predefined entities is one: it takes the characters of the
// reference in the file.
// It views the document's bytes, which outlive it.
class cSourceColumns {
public:
    cSourceColumns() = default;
    // A document in UTF-8, UTF-16, UCS-4, ISO 8859 or ASCII. In any other encoding the parser's places stay as they
    // are, which counts a reference as one character.
    explicit cSourceColumns(std::span<const std::uint8_t> document) : m_document(document) {}
    // The document declares version 1.1, where NEL and the line separator end lines too.
    void SetXml11() {
        m_xml11 = true;
        m_lineStarts.clear();
    }

    // A place as the parser gives it, which a diagnostic puts right.
    static tSourcePosition FromParser(std::uint32_t line, std::uint32_t column) { return {line, column, column}; }
    // The place in characters.
    tSourcePosition InCharacters(tSourcePosition place) const;
    // The place as it is counted, where there is no document to put it right by.
    static tSourcePosition AsCounted(tSourcePosition place) { return {place.line, place.column}; }

private:
    enum class Encoding { Utf8, Utf16BigEndian, Utf16LittleEndian, Ucs4BigEndian, Ucs4LittleEndian, OneByte, Other };
    // Whether the characters read so far leave the parser in markup, by what they open and close.
    class tMarkup {
    public:
        bool IsOpen() const { return m_kind != Kind::Text; }
        bool AfterBracket() const { return m_recent.back() == ']'; }
        // Whether a '&' begins a reference: in text, or in a value in a tag.
        bool TakesReferences() const { return m_kind == Kind::Text || (m_kind == Kind::Tag && m_quote != 0); }
        // Whether the parser is skipping white space: in a tag, a declaration, or behind an instruction's target.
        bool SkipsSpace() const {
            return m_quote == 0 && (m_kind == Kind::Tag || m_kind == Kind::Declaration ||
                                    (m_kind == Kind::Instruction && !m_instructionData));
        }
        void Take(char32_t code);

    private:
        enum class Kind : std::uint8_t { Text, Tag, Declaration, Comment, Instruction, Cdata };
        bool Ends(std::u32string_view end) const;
        // Every "<!" reads as a declaration until more of it is seen, so only one in the brackets of the document
        // type's subset goes back to a declaration.
        void Open(Kind kind) {
            m_outer = m_brackets != 0 ? Kind::Declaration : Kind::Text;
            m_kind = kind;
            m_recent.fill(0);  // so that what opens it closes nothing, as in "<!-->"
            m_instructionSpace = m_instructionData = false;
        }

        Kind m_kind = Kind::Text;
        Kind m_outer = Kind::Text;  // what a comment or an instruction in the document type's subset goes back to
        char32_t m_quote = 0;
        std::uint32_t m_brackets = 0;
        bool m_instructionSpace = false;  // behind the target
        bool m_instructionData = false;
        std::array<char32_t, 9> m_recent{};  // the last characters, the latest last
    };
    struct tCharacter {
        char32_t code;
        std::size_t next;  // the byte behind it
    };
    // Where a walk along a line has come.
    struct tWalk {
        std::size_t at;  // the byte
        tMarkup markup;
        tSourcePosition place;
    };

    void FindLines() const;
    tCharacter CharacterAt(std::size_t at) const;
    bool EndsLine(char32_t code) const;
    bool EndsParserLine(char32_t code, const tMarkup& markup) const;
    std::uint32_t ParserColumns(char32_t code, const tMarkup& markup) const;
    tWalk LineStart(std::uint32_t line) const;
    tWalk WalkToParserColumn(std::uint32_t line, std::uint32_t parserColumn) const;
    tSourcePosition WalkCharacters(tWalk walk, std::uint32_t characters) const;
    std::uint32_t ReferenceLength(std::size_t at) const;

    std::span<const std::uint8_t> m_document;
    bool m_xml11 = false;
    // Found with the first diagnostic.
    mutable Encoding m_encoding = Encoding::Other;
    mutable std::vector<std::size_t> m_lineStarts;    // the byte where each of the parser's lines begins
    mutable std::vector<tMarkup> m_lineMarkup;        // and in what
    mutable std::vector<std::uint32_t> m_lineShifts;  // how many lines the parser has not counted before it
};

}  // namespace gelvan
