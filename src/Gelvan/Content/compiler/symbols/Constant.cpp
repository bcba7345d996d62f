#include "compiler/symbols/Constant.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {
namespace {

struct tTypeRow {
    Type type;
    cWStringView name;
    cWStringView defaultLiteral;
    cWStringView letter;
    Markup since;
};

// clang-format off
constexpr tTypeRow kTypes[] = {
    {Type::Long,          u"long",          u"0",     u"L", Markup::V11},
    {Type::Float,         u"float",         u"0.0",   u"F", Markup::V11},
    {Type::Bool,          u"bool",          u"false", u"B", Markup::V11},
    {Type::String,        u"string",        u"\"\"",  u"S", Markup::V11},
    {Type::Handle,        u"handle",        u"null",  u"H", Markup::V11},
    {Type::Variant,       u"variant",       u"",      u"",  Markup::V11},
    {Type::MessageHandle, u"messageHandle", u"null",  u"",  Markup::V12},
    {Type::Object,        u"handle",        u"null",  u"H", Markup::V12},
};
constexpr tTypeRow kInvalidType{Type::None, u"invalid type", u"", u"", Markup::V11};

struct tCast {
    Type from;
    Type to;
    tErrorID warning;
};

constexpr tCast kCasts[] = {
    {Type::Long,   Type::Float,  errors::ImplicitCast},
    {Type::Long,   Type::String, errors::ImplicitCast},
    {Type::Float,  Type::String, errors::ImplicitCast},
    {Type::Float,  Type::Long,   errors::PrecisionLoss},
    {Type::String, Type::Long,   errors::ImplicitCast},
    {Type::String, Type::Float,  errors::ImplicitCast},
    {Type::String, Type::Bool,   errors::PrecisionLoss},
    {Type::Bool,   Type::String, errors::ImplicitCast},
};
// clang-format on

constexpr double kPercent = 0.01;
constexpr std::size_t kMaxColourDigits = 6;

const tTypeRow& RowOf(Type type, Markup markup) {
    const auto* row = std::ranges::find(kTypes, type, &tTypeRow::type);
    return row != std::end(kTypes) && row->since <= markup ? *row : kInvalidType;
}

// Takes the minus sign off a text. Nothing when there is one where none is allowed, else whether there was one.
std::optional<bool> TakeSign(cWStringView& text, bool allowSign) {
    if (!text.starts_with(u'-')) return false;
    text.remove_prefix(1);
    return allowSign ? std::optional(true) : std::nullopt;
}

// Digits with at most one point and one '%', which must come last unless there is a point.
bool HasNumericForm(cWStringView text, bool allowSign, bool allowPercent) {
    if (!TakeSign(text, allowSign).has_value()) return false;
    const auto points = std::ranges::count(text, u'.');
    const auto percents = allowPercent ? std::ranges::count(text, u'%') : 0;
    if (std::ranges::count_if(text, platform::IsDigit) + points + percents != std::ssize(text)) return false;
    return points <= 1 && percents <= 1 && (percents == 0 || points == 1 || text.ends_with(u'%'));
}

// Reads digits with at most one point, and a final '%' where that is allowed.
std::optional<double> ParseDecimal(cWStringView text, bool allowSign, bool allowPercent) {
    const std::optional<bool> negative = TakeSign(text, allowSign);
    const bool percent = allowPercent && text.ends_with(u'%');
    if (percent) text.remove_suffix(1);
    const auto isNumeral = [](char16_t c) { return platform::IsDigit(c) || c == u'.'; };
    if (!negative || !std::ranges::all_of(text, isNumeral)) return std::nullopt;

    const std::string digits(text.begin(), text.end());
    const char* const end = digits.data() + digits.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) return std::nullopt;
    if (percent) value *= kPercent;
    return *negative ? -value : value;
}

// Reads '#' and up to six hexadecimal digits.
std::optional<std::uint32_t> HexColourToDecimal(cWStringView text) {
    constexpr int kHexadecimal = 16;
    const cWStringView digits = text.substr(1);
    if (digits.size() > kMaxColourDigits || !std::ranges::all_of(digits, platform::IsHexDigit)) return std::nullopt;
    return static_cast<std::uint32_t>(platform::ParseInteger(platform::ToUtf8(digits), kHexadecimal).value_or(0));
}

}  // namespace

cConstant::cConstant(Markup markup) : tVersionInfo(markup), m_symbols(GetService<cSymbolTable>()) {}

Type cConstant::TypeFromName(cWStringView name) {
    // The kinds of handle of markup 1.2 cannot be declared by name.
    const auto* row = std::ranges::find(kTypes, name, &tTypeRow::name);
    return row != std::end(kTypes) && row->since == Markup::V11 ? row->type : Type::None;
}

cWStringView cConstant::DefaultLiteral(Type type) const {
    return RowOf(type, GetMarkup()).defaultLiteral;
}

cWStringView cConstant::TypeName(Type type) const {
    return RowOf(type, GetMarkup()).name;
}

tErrorID cConstant::CheckConversion(Type from, Type to) const {
    return from == to || from == Type::Variant || to == Type::Variant ? errors::NoError : errors::InvalidLocalType;
}

Type cConstant::TypeOfIdentifier(cWStringView name) const {
    if (ParseBool(name)) return Type::Bool;
    if (const auto variable = m_symbols.FindVariable(name)) return variable->declaration->GetType();

    const cScope* scope = m_symbols.GetCurrentScope();
    if (scope && scope->FindClass(name)) return GetMarkup() == Markup::V11 ? Type::Handle : Type::Class;
    const cClassLibrary& library = cCompilerObjectCatalog::GetClassLibrary();
    const bool known = (scope && scope->FindObject(name)) || library.HasScope(name) || library.FindMessage(name);
    return known ? Type::Handle : Type::None;
}

Type cConstant::GuessLiteralType(cWStringView text) {
    if (text == u"true" || text == u"false") return Type::Bool;
    if (text == u"null") return Type::Handle;
    if (IsDecimalText(text, true)) return Type::Long;
    return HasNumericForm(text, true, true) ? Type::Float : Type::String;
}

std::optional<float> cConstant::ParseFloat(cWStringView text, bool allowSign, bool allowPercent) const {
    const std::optional<double> value = ParseDecimal(text, allowSign, allowPercent);
    if (!value || std::abs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<float> cConstant::ParseFloatInRange(cWStringView text, float min, float max, bool allowSign,
                                                  bool allowPercent) const {
    const std::optional<float> value = ParseFloat(text, allowSign, allowPercent);
    return value && *value >= min && *value <= max ? value : std::nullopt;
}

std::optional<cConstant::tMagnitude> cConstant::ParseMagnitude(cWStringView text) const {
    tMagnitude magnitude{0, false};
    for (const char16_t digit : text) {
        if (!platform::IsDigit(digit)) return std::nullopt;
        const std::uint64_t next = std::uint64_t{magnitude.low} * 10 + static_cast<unsigned>(digit - u'0');
        magnitude = {static_cast<std::uint32_t>(next),
                     magnitude.overflow || next > std::numeric_limits<std::uint32_t>::max()};
    }
    return magnitude;
}

std::optional<std::int32_t> cConstant::ParseLong(cWStringView text, bool allowSign) const {
    const std::optional<bool> negative = TakeSign(text, allowSign);
    const std::optional<tMagnitude> magnitude = ParseMagnitude(text);
    if (!negative || !magnitude) return std::nullopt;
    return static_cast<std::int32_t>(*negative ? 0 - magnitude->low : magnitude->low);
}

std::optional<std::int32_t> cConstant::ParseLongInRange(cWStringView text, std::int32_t min, std::int32_t max,
                                                        bool allowSign) const {
    const std::optional<bool> negative = TakeSign(text, allowSign);
    const std::optional<tMagnitude> magnitude = ParseMagnitude(text);
    if (!negative || !magnitude || magnitude->overflow) return std::nullopt;
    const std::int64_t value = *negative ? -std::int64_t{magnitude->low} : magnitude->low;
    return value >= min && value <= max ? std::optional(static_cast<std::int32_t>(value)) : std::nullopt;
}

std::optional<std::int32_t> cConstant::ParseScaledInRange(cWStringView text, bool allowFraction, std::int32_t min,
                                                          std::int32_t max, bool allowSign) const {
    if (ParseLong(text, true)) return ParseLongInRange(text, min, max, allowSign);

    const std::optional<double> fraction = allowFraction ? ParseDecimal(text, allowSign, true) : std::nullopt;
    if (!fraction || std::abs(*fraction) > 1) return std::nullopt;
    const double value = std::trunc((static_cast<double>(min) + max) * *fraction) - min;
    return value >= min && value <= max ? std::optional(static_cast<std::int32_t>(value)) : std::nullopt;
}

bool cConstant::IsNumericText(cWStringView text, bool allowSign, bool allowPercent) const {
    return HasNumericForm(text, allowSign, allowPercent);
}

std::optional<bool> cConstant::ParseBool(cWStringView text) const {
    if (text != u"true" && text != u"false") return std::nullopt;
    return text == u"true";
}

tErrorID cConstant::CheckStringLiteral(cWStringView text) {
    if (!text.starts_with(u'"')) return errors::InvalidAttributeValue;
    // A lone quote is both the first character and the last.
    return text.ends_with(u'"') ? errors::NoError : errors::UnterminatedString;
}

tErrorID cSymbol::CheckConversion(Type from, Type to) const {
    if (cConstant::CheckConversion(from, to) == errors::NoError) return errors::NoError;
    if ((from == Type::Handle && IsHandle(to)) || (to == Type::Handle && IsHandle(from))) return errors::NoError;
    for (const tCast& cast : kCasts) {
        if (cast.from == from && cast.to == to) return cast.warning;
    }
    return errors::InvalidLocalType;
}

Type cSymbol::ResolveTypeName(cWStringView name) const {
    const Type type = TypeFromName(name);
    return type == Type::None ? TypeOfIdentifier(name) : type;
}

Type cSymbol::ElementType(Type type) {
    if (type == Type::Class) return Type::Object;
    return type == Type::Object ? Type::None : type;
}

cWString cSymbol::TypeText(Type type, bool byReference, bool array) const {
    return cWString(byReference ? u"byref " : u"").append(TypeName(type)).append(array ? u"[]" : u"");
}

cWString cSymbol::SignatureCode(Type type, bool array, bool byReference) {
    const char16_t passing = byReference ? u'r' : u'v';
    return cWString(RowOf(type, Markup::V12).letter) + (array ? u'a' : passing);
}

std::optional<cConstant::tMagnitude> cSymbol::ParseMagnitude(cWStringView text) const {
    if (!text.starts_with(u'#')) return cConstant::ParseMagnitude(text);
    const std::optional<std::uint32_t> colour = HexColourToDecimal(text);
    return colour ? std::optional(tMagnitude{*colour, false}) : std::nullopt;
}

}  // namespace gelvan
