#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "framework/values/WString.h"

namespace gelvan {
namespace {

using platform::TakePrefix;
using platform::TakeWhile;

constexpr int kDefaultPrecision = 6;
constexpr int kOctal = 8;
constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;

// What stands between a '%' and the end of its conversion.
struct tConversion {
    cWStringView flags;
    int width = 0;
    std::optional<int> precision;
    char16_t kind = 0;

    bool Has(char16_t flag) const { return flags.find(flag) != cWStringView::npos; }
    bool IsOneOf(cWStringView kinds) const { return kinds.find(kind) != cWStringView::npos; }
};

// Puts the sign or prefix in front of the digits, with zeros between them where the conversion asks.
cWString Assemble(const tConversion& conversion, std::string_view prefix, std::string digits) {
    const int missing = conversion.width - static_cast<int>(prefix.size() + digits.size());
    if (missing > 0 && conversion.Has(u'0') && !conversion.Has(u'-')) digits.insert(0, missing, '0');
    digits.insert(0, prefix);
    return platform::ToUtf16(conversion.IsOneOf(u"XEG") ? platform::ToUpper(digits) : digits);
}

std::string_view SignOf(const tConversion& conversion, bool negative) {
    if (negative) return "-";
    if (conversion.Has(u'+')) return "+";
    return conversion.Has(u' ') ? " " : "";
}

cWString Convert(const tConversion& conversion, cWStringView text) {
    return Left(text, conversion.precision.value_or(std::numeric_limits<int>::max()));
}

cWString Convert(const tConversion& conversion, std::int64_t number) {
    if (conversion.IsOneOf(u"cC")) return cWString(1, static_cast<char16_t>(number));
    const int base = conversion.IsOneOf(u"xXp") ? kHexadecimal : conversion.kind == u'o' ? kOctal : kDecimal;
    auto magnitude = static_cast<std::uint64_t>(number);
    std::string_view prefix;
    if (base == kDecimal && conversion.kind != u'u') {
        prefix = SignOf(conversion, number < 0);
        if (number < 0) magnitude = 0 - magnitude;
    } else {
        if (number < 0 && number >= std::numeric_limits<std::int32_t>::min()) {
            magnitude = static_cast<std::uint32_t>(number);
        }
        if (conversion.Has(u'#') && number != 0 && base == kHexadecimal) prefix = "0x";
    }
    std::string digits(std::numeric_limits<std::uint64_t>::digits, '\0');
    digits.resize(std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, base).ptr - digits.data());
    digits.insert(0, std::max(0, conversion.precision.value_or(0) - static_cast<int>(digits.size())), '0');
    // In octal the flag makes the first digit a zero, unless it already is one.
    if (conversion.Has(u'#') && base == kOctal && !digits.starts_with('0')) digits.insert(0, 1, '0');
    return Assemble(conversion, prefix, std::move(digits));
}

// The '#' flag keeps the point of a number that has no digits behind it, and in the general form its trailing zeros:
// as many digits as the precision asks for.
std::string WithPoint(const tConversion& conversion, std::string digits, int precision) {
    if (digits.empty() || !platform::IsDigit(digits.front())) return digits;
    const std::size_t exponent = std::min(digits.find_first_of("eE"), digits.size());
    std::string mantissa = digits.substr(0, exponent);
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    if (conversion.IsOneOf(u"gG")) {
        const std::size_t first = mantissa.find_first_not_of("0.");
        const auto significant =
            first == std::string::npos ? 1 : std::ranges::count_if(mantissa.substr(first), platform::IsDigit);
        mantissa.append(std::max<std::ptrdiff_t>(0, std::max(precision, 1) - significant), '0');
    }
    return mantissa + digits.substr(exponent);
}

cWString Convert(const tConversion& conversion, char16_t character) {
    return conversion.IsOneOf(u"diouxX") ? Convert(conversion, std::int64_t{character}) : cWString(1, character);
}

cWString Convert(const tConversion& conversion, double number) {
    const std::chars_format style = conversion.IsOneOf(u"eE")   ? std::chars_format::scientific
                                    : conversion.IsOneOf(u"gG") ? std::chars_format::general
                                                                : std::chars_format::fixed;
    const int precision = conversion.precision.value_or(kDefaultPrecision);
    constexpr std::size_t kLongestWholePart = std::numeric_limits<double>::max_exponent10 + 2;
    std::string digits(kLongestWholePart + precision, '\0');
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), std::abs(number), style, precision);
    digits.resize(end.ptr - digits.data());
    if (conversion.Has(u'#')) digits = WithPoint(conversion, std::move(digits), precision);
    return Assemble(conversion, SignOf(conversion, std::signbit(number)), std::move(digits));
}

cWString Convert(const tConversion& conversion, const tFormatArgument& argument) {
    return std::visit([&](auto value) { return Convert(conversion, value); }, argument.Value());
}

// Walks a format once, using up its arguments.
class cFormatter {
public:
    cFormatter(cWStringView format, tFormatArguments arguments) : m_format(format), m_arguments(arguments) {}

    cWString Run() && {
        while (!m_format.empty()) {
            const cWStringView plain = m_format.substr(0, m_format.find(u'%'));
            m_text += plain;
            m_format.remove_prefix(plain.size());
            if (TakePrefix(m_format, u"%%")) {
                m_text += u'%';
            } else if (TakePrefix(m_format, u"%")) {
                Append(TakeConversion());
            }
        }
        return std::move(m_text);
    }

private:
    const tFormatArgument* TakeArgument() {
        if (m_arguments.empty()) return nullptr;
        return &std::exchange(m_arguments, m_arguments.subspan(1)).front();
    }

    int TakeCount() {
        if (!TakePrefix(m_format, u"*")) {
            return platform::LeadingInteger(platform::ToUtf8(TakeWhile(m_format, u"0123456789")));
        }
        const tFormatArgument* argument = TakeArgument();
        const std::int64_t* count = argument ? std::get_if<std::int64_t>(&argument->Value()) : nullptr;
        return count ? std::max(0, static_cast<int>(*count)) : 0;
    }

    tConversion TakeConversion() {
        tConversion conversion;
        conversion.flags = TakeWhile(m_format, u"-+ #0");
        conversion.width = TakeCount();
        if (TakePrefix(m_format, u".")) conversion.precision = TakeCount();
        // The argument knows its own size.
        if (!TakePrefix(m_format, u"I64")) TakeWhile(m_format, u"hlLFN");
        if (!m_format.empty()) conversion.kind = std::exchange(m_format, m_format.substr(1)).front();
        return conversion;
    }

    void Append(const tConversion& conversion) {
        const tFormatArgument* argument = TakeArgument();
        if (!argument || !conversion.IsOneOf(u"sScCdiouxXpeEfgG")) return;
        const cWString item = Convert(conversion, *argument);
        const cWString padding(std::max(0, conversion.width - static_cast<int>(item.size())), u' ');
        m_text += conversion.Has(u'-') ? item + padding : padding + item;
    }

    cWStringView m_format;
    std::span<const tFormatArgument> m_arguments;
    cWString m_text;
};

}  // namespace

cWString tFormatArgument::ToString() const {
    return Convert({.kind = u's'}, *this);
}

cWString FormatV(cWStringView format, tFormatArguments arguments) {
    return cFormatter(format, arguments).Run();
}

}  // namespace gelvan
