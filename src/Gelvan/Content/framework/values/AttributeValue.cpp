#include "framework/values/AttributeValue.h"

#include <limits>

namespace gelvan {
namespace {

constexpr unsigned kDecimal = 10;
constexpr float kOnePercent = 0.01F;
constexpr double kWholeInPercent = 100;
// As many as always fit 64 bits; the sign and the point count among them.
constexpr std::size_t kSignificantCharacters = 19;

// Wraps in 32 bits.
std::int32_t ValueOfDigits(cWStringView digits) {
    std::uint32_t value = 0;
    for (const char16_t digit : digits) value = value * kDecimal + (digit - u'0');
    return static_cast<std::int32_t>(value);
}

std::optional<float> ReadFraction(cWStringView text) {
    const bool percent = text.ends_with(u'%');
    if (percent) text.remove_suffix(1);
    const std::size_t signLength = text.starts_with(u'-') ? 1 : 0;
    const float sign = signLength != 0 ? -1 : 1;
    text.remove_prefix(signLength);
    if (percent && IsDecimalText(text, false)) {
        // No percent at all is a plain zero, sign or not.
        const float value = static_cast<float>(ValueOfDigits(text)) * kOnePercent;
        return value == 0 ? 0.0F : sign * value;
    }

    const std::size_t point = text.find(u'.');
    if (point == cWStringView::npos) return std::nullopt;
    if (!IsDecimalText(text.substr(0, point), false) || !IsDecimalText(text.substr(point + 1), false)) {
        return std::nullopt;
    }
    text = text.substr(0, kSignificantCharacters - signLength);
    std::uint64_t digits = 0;
    double divisor = percent ? kWholeInPercent : 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point) digits = digits * kDecimal + (text[i] - u'0');
        if (i > point) divisor *= kDecimal;
    }
    return sign * static_cast<float>(static_cast<double>(digits) / divisor);
}

std::optional<std::uint8_t> ReadByte(cWStringView text, const tLiteralChecker& checker, tNumberForm form) {
    return checker.ParseScaledInRange(text, form.allowPercent, 0, std::numeric_limits<std::uint8_t>::max(),
                                      form.allowSign);
}

tErrorID Refusal(cWStringView text, const tLiteralChecker& checker, tNumberForm form) {
    return checker.IsNumericText(text, form.allowSign, form.allowPercent) ? errors::InvalidBuildValue
                                                                          : errors::ValueNotNumeric;
}

}  // namespace

cWString cAttributeValue::GetString(tAttributeTexts texts) const {
    const cWString* text = BoundText(texts);
    return text ? *text : m_value.GetString();
}

std::int32_t cAttributeValue::GetLong(tAttributeTexts texts) const {
    const cWString* text = BoundText(texts);
    return text && !text->empty() && IsDecimalText(*text, false) ? ValueOfDigits(*text) : m_value.GetLong();
}

std::int32_t cAttributeValue::GetLongIfAbsent(tAttributeTexts texts) const {
    return BoundText(texts) ? 0 : m_value.GetLong();
}

float cAttributeValue::GetFloat(tAttributeTexts texts) const {
    const cWString* text = BoundText(texts);
    return text ? ReadFraction(*text).value_or(m_value.GetFloat()) : m_value.GetFloat();
}

bool cAttributeValue::GetBool(tAttributeTexts texts) const {
    const cWString* text = BoundText(texts);
    return text && (*text == u"true" || *text == u"false") ? *text == u"true" : m_value.GetBool();
}

std::uint8_t cAttributeValue::GetByte(tAttributeTexts texts, const tLiteralChecker& checker, tNumberForm form) const {
    const cWString* text = BoundText(texts);
    return text ? ReadByte(*text, checker, form).value_or(GetByte()) : GetByte();
}

cWString cAttributeValue::ToString() const {
    switch (GetTag()) {
        case ValueTag::Bool: return m_value.GetBool() ? u"true" : u"false";
        case ValueTag::Long: return Format(u"%d", m_value.GetLong());
        case ValueTag::Float: return Format(u"%f", m_value.GetFloat());
        case ValueTag::Text: return {};
        default: return m_value.GetString();
    }
}

tErrorID cAttributeValue::SetLong(cWStringView text, const tLiteralChecker& checker, tNumberForm form) {
    const std::optional<std::int32_t> value = checker.ParseLong(text, form.allowSign);
    if (!value) return Refusal(text, checker, form);
    SetLong(*value);
    return errors::NoError;
}

tErrorID cAttributeValue::SetFloat(cWStringView text, const tLiteralChecker& checker, tNumberForm form) {
    const std::optional<float> value = checker.ParseFloat(text, form.allowSign, form.allowPercent);
    if (!value) return Refusal(text, checker, form);
    SetFloat(*value);
    return errors::NoError;
}

tErrorID cAttributeValue::SetByte(cWStringView text, const tLiteralChecker& checker, tNumberForm form) {
    const std::optional<std::uint8_t> value = ReadByte(text, checker, form);
    if (!value) return Refusal(text, checker, form);
    SetByte(*value);
    return errors::NoError;
}

tErrorID cAttributeValue::SetBool(cWStringView text, const tLiteralChecker& checker) {
    const std::optional<bool> value = checker.ParseBool(text);
    if (!value) return errors::InvalidBuildValue;
    SetBool(*value);
    return errors::NoError;
}

const cWString* cAttributeValue::BoundText(tAttributeTexts texts) const {
    return m_indexed && m_index != 0 && m_index <= texts.size() ? &texts[m_index - 1] : nullptr;
}

}  // namespace gelvan
