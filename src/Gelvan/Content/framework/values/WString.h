#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace gelvan {

// The compiler's text: UTF-16 code units, compared ordinally. What the standard string lacks, or does by throwing,
// is below; only ASCII letters have a case.
using cWString = std::u16string;
using cWStringView = std::u16string_view;

// A null pointer gives the empty string.
inline cWString FromPointer(const char16_t* text) {
    return text ? cWString(text) : cWString();
}

// The difference of the first two units that differ once folded to upper case; 0 when there are none.
int CompareNoCase(cWStringView a, cWStringView b);

// Orders the keys of a map without regard to case.
struct tLessNoCase {
    using is_transparent = void;
    bool operator()(cWStringView a, cWStringView b) const { return CompareNoCase(a, b) < 0; }
};

// Parts of a text. Positions and counts are clamped to it.
cWString Mid(cWStringView text, std::size_t first, std::size_t count = cWStringView::npos);
cWString Left(cWStringView text, std::size_t count);
cWString Right(cWStringView text, std::size_t count);
// The leading run of characters that are, or are not, in the set.
cWString SpanIncluding(cWStringView text, cWStringView set);
cWString SpanExcluding(cWStringView text, cWStringView set);

bool HasAlphanumeric(cWStringView text);
bool HasNonAlphanumeric(cWStringView text);
// Digits only, after one '-' where that is allowed. No digit at all counts too.
bool IsDecimalText(cWStringView text, bool allowSign);

void MakeUpper(cWString& text);
void MakeLower(cWString& text);
void MakeReverse(cWString& text);
void CapitalizeFirst(cWString& text);

inline constexpr cWStringView kWhiteSpace = u" \t\n\v\f\r";
void TrimLeft(cWString& text, cWStringView set = kWhiteSpace);
void TrimRight(cWString& text, cWStringView set = kWhiteSpace);

// These answer how many they replaced or removed.
std::size_t Replace(cWString& text, char16_t from, char16_t to);
std::size_t Replace(cWString& text, cWStringView from, cWStringView to);
std::size_t Remove(cWString& text, char16_t character);

// Answers the new length.
std::size_t Insert(cWString& text, std::size_t index, cWStringView addition);
// Answers the length that the text had before.
std::size_t Delete(cWString& text, std::size_t index, std::size_t count = 1);

// One argument of Format or of a diagnostic: a text, a character, an integer or a real number. It refers to its
// text, so it must not outlive the call.
class tFormatArgument {
public:
    using tValue = std::variant<cWStringView, char16_t, std::int64_t, double>;

    tFormatArgument(cWStringView text) : m_value(text) {}
    tFormatArgument(const cWString& text) : m_value(cWStringView(text)) {}
    tFormatArgument(const char16_t* text) : m_value(cWStringView(text ? text : u"(null)")) {}
    tFormatArgument(char16_t character) : m_value(character) {}
    template <std::integral T>
    tFormatArgument(T number) : m_value(static_cast<std::int64_t>(number)) {}
    tFormatArgument(double number) : m_value(number) {}

    const tValue& Value() const { return m_value; }
    // As %s, %c, %d or %f would write it.
    cWString ToString() const;

private:
    tValue m_value;
};

using tFormatArguments = std::initializer_list<tFormatArgument>;

// Formats in the manner of printf (flags, width, precision; s c d i u o x X e f g), in no locale. Each argument
// brings its type, so a conversion that does not suit it writes it plainly; one without an argument writes nothing.
cWString FormatV(cWStringView format, tFormatArguments arguments);

template <class... Arguments>
cWString Format(cWStringView format, const Arguments&... arguments) {
    return FormatV(format, {tFormatArgument(arguments)...});
}

}  // namespace gelvan
