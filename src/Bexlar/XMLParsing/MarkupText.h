#pragma once

#include <platform/Text.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The lexical level of a ZEML text: white space, line breaks, references and escapes.

inline constexpr std::u16string_view kCdataStart = u"<![CDATA[";
inline constexpr char32_t kHighestCharacter = 0x10FFFF;

// The first position from `position` on that holds no white space; the size of the text if there is none.
constexpr std::size_t SkipWhiteSpace(std::u16string_view text, std::size_t position) {
    while (position < text.size() && platform::IsSpace(text[position])) ++position;
    return position;
}

// CR LF, LF CR, a lone CR and a lone LF each count once.
std::size_t CountLineBreaks(std::u16string_view text);

// The length of the comment, CDATA section or processing instruction at the start of `text`, or 0. Nothing inside
// those is markup. One that is never closed takes the whole text.
std::size_t OpaqueSectionLength(std::u16string_view text);

// What stands between the brackets of a DOCTYPE; empty when it has none.
std::u16string_view InternalSubsetOf(std::u16string_view doctype);

struct tReference {
    std::size_t length;
    std::optional<char32_t> character;  // absent for an entity that the document declares
};

// The entity or character reference at the start of `text`, if there is one.
std::optional<tReference> ReadReference(std::u16string_view text);

// Replaces predefined and numeric references; gives nothing for a text that uses any other entity.
std::optional<std::u16string> DecodeReferences(std::u16string_view text);

// These make any text fit between the double quotes of an attribute, or on one line of a script. Characters above
// `highest` become references. A character that XML cannot hold at all raises SceneError::InvalidData.
std::u16string EscapeAttribute(std::u16string_view text, char32_t highest);
std::u16string EscapeScript(std::u16string_view text, char32_t highest);
