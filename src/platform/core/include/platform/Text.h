// Text helpers. Narrow text is UTF-8 and wide text UTF-16; nothing here depends on the locale, and "case" means the
// case of the ASCII letters.
#pragma once

#include <platform/Types.h>

#include <algorithm>
#include <string>
#include <type_traits>

namespace platform {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Ill-formed sequences become U+FFFD.
CORVATH_API std::string ToUtf8(std::u16string_view text);
CORVATH_API std::u16string ToUtf16(std::string_view text);
CORVATH_API bool IsValidUtf8(std::string_view text);

// Takes the first character off a text that is not empty; an ill-formed sequence gives U+FFFD.
CORVATH_API char32_t TakeCodePoint(std::string_view& text);
CORVATH_API char32_t TakeCodePoint(std::u16string_view& text);
CORVATH_API void AppendCodePoint(std::string& text, char32_t character);
CORVATH_API void AppendCodePoint(std::u16string& text, char32_t character);

constexpr bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsAlphanumeric(char32_t c) {
    return IsLetter(c) || IsDigit(c);
}
// What the name of an object or a variable is made of.
constexpr bool IsNameCharacter(char32_t c) {
    return IsAlphanumeric(c) || c == '_';
}
constexpr bool IsHexDigit(char32_t c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Blank, tab, CR or LF.
constexpr bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Whether an XML file can hold the character, as itself or as a reference. It takes any number that a reference names.
constexpr bool IsXmlCharacter(std::int64_t c) {
    return c == '\t' || c == '\r' || c == '\n' || (c >= ' ' && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

template <class Char>
constexpr Char LowerCase(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char>
constexpr Char UpperCase(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

CORVATH_API std::string ToLower(std::string_view text);
CORVATH_API std::u16string ToLower(std::u16string_view text);
CORVATH_API std::string ToUpper(std::string_view text);
CORVATH_API std::u16string ToUpper(std::u16string_view text);
CORVATH_API bool EqualsNoCase(std::string_view a, std::string_view b);
CORVATH_API bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
CORVATH_API bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Orders the keys of a map whose names ignore case.
struct CORVATH_API LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Without the white space at both ends.
CORVATH_API std::string_view Trim(std::string_view text);
CORVATH_API std::u16string_view Trim(std::u16string_view text);

// True of an empty text too.
template <class Char>
constexpr bool AreDigits(std::basic_string_view<Char> text) {
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// Takes the prefix off the text, and says whether it was there.
template <class View>
constexpr bool TakePrefix(View& text, std::type_identity_t<View> prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes the longest start off the text whose characters are all in the set.
template <class View>
constexpr View TakeWhile(View& text, std::type_identity_t<View> set) {
    const View taken = text.substr(0, text.find_first_not_of(set));
    text.remove_prefix(taken.size());
    return taken;
}

// Takes the longest start off the text that has no character of the set.
template <class View>
constexpr View TakeUntil(View& text, std::type_identity_t<View> set) {
    const View taken = text.substr(0, text.find_first_of(set));
    text.remove_prefix(taken.size());
    return taken;
}

// The pieces between the separators, empty ones included.
CORVATH_API std::vector<std::string_view> Split(std::string_view text, char separator);

// Splits a command into words as a shell would, but expands nothing: quotes and backslashes only group and escape.
CORVATH_API std::vector<std::string> SplitWords(std::string_view line);

CORVATH_API std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
CORVATH_API std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);

// Writes & < > and " as entities, for XML and HTML.
CORVATH_API std::string EscapeMarkup(std::string_view text);

template <class... Pieces>
std::string Concat(const Pieces&... pieces) {
    std::string text;
    ((text += pieces), ...);
    return text;
}

}  // namespace platform
