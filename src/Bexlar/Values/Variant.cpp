#include <Bexlar/Variant.h>
#include <Mordane/Exception.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <variant>

using platform::ToUtf16;
using platform::ToUtf8;

struct CVariant::tVarData {
    VariantKind kind;
    std::variant<std::int32_t, bool, float, std::u16string> value;

    bool operator==(const tVarData&) const = default;

    template <class T>
    static T Read(const tVarData* data) {
        if (!data) return {};
        const T* value = std::get_if<T>(&data->value);
        if (!value) WmxThrow(E_INVALIDARG);
        return *value;
    }
};

namespace {

constexpr std::u16string_view kInfiniteText = u"infinite";
constexpr double kPercentPerUnit = 100;

std::string PercentText(tPercent value, TextFlags flags) {
    const char* sign = flags & TextFlag::NoPercentSign ? "" : "%";
    if (flags & TextFlag::Decimal) return platform::ToFixed(value, 2) + sign;
    if (flags & TextFlag::Integer) return std::to_string(platform::SaturateToInt(value)) + sign;
    return {};
}

std::string FloatText(float value) {
    constexpr int kSignificantDigits = 30;
    std::string text(2 * kSignificantDigits, ' ');
    const auto written = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value),
                                       std::chars_format::general, kSignificantDigits);
    text.resize(static_cast<std::size_t>(written.ptr - text.data()));
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".00";
    return text;
}

// A digit, then digits with at most one point among them.
bool IsDecimal(std::u16string_view text) {
    const auto point = text.find(u'.');
    if (text.empty() || point == 0) return false;
    return platform::AreDigits(text.substr(0, point)) &&
           (point == text.npos || platform::AreDigits(text.substr(point + 1)));
}

bool IsHandleName(std::u16string_view text) {
    return !platform::IsDigit(text.front()) && std::all_of(text.begin() + 1, text.end(), platform::IsNameCharacter);
}

template <class T>
CVariant Make(void (CVariant::*set)(T), T value) {
    CVariant variant;
    (variant.*set)(value);
    return variant;
}

}  // namespace

CVariant CVariant::Long(std::int32_t value) {
    return Make(&CVariant::SetLong, value);
}
CVariant CVariant::InfiniteLong(std::int32_t value) {
    return Make<std::int32_t>(&CVariant::SetInfiniteLong, value);
}
CVariant CVariant::Bool(bool value) {
    return Make(&CVariant::SetBool, value);
}
CVariant CVariant::Float(float value) {
    return Make(&CVariant::SetFloat, value);
}
CVariant CVariant::Percent(tPercent value) {
    return Make<tPercent>(&CVariant::SetPercent, value);
}
CVariant CVariant::String(std::string_view text) {
    return Make(&CVariant::SetTSTR, text);
}
CVariant CVariant::String(std::u16string_view text) {
    return Make(&CVariant::SetWSTR, text);
}
CVariant CVariant::Handle(std::string_view name) {
    return Make(&CVariant::SetTHandle, name);
}
CVariant CVariant::Handle(std::u16string_view name) {
    return Make(&CVariant::SetWHandle, name);
}

void CVariant::Assign(tVarData data) {
    if (!m_data || *m_data != data) m_data = std::make_shared<const tVarData>(std::move(data));
}

void CVariant::SetLong(std::int32_t value) {
    Assign({VariantKind::Long, value});
}
void CVariant::SetInfiniteLong(std::int32_t value) {
    Assign({VariantKind::InfiniteLong, value});
}
void CVariant::SetBool(bool value) {
    Assign({VariantKind::Bool, value});
}
void CVariant::SetFloat(float value) {
    Assign({VariantKind::Float, value});
}
void CVariant::SetPercent(tPercent value) {
    Assign({VariantKind::Percent, value});
}
void CVariant::SetTSTR(std::string_view text) {
    Assign({VariantKind::String, ToUtf16(text)});
}
void CVariant::SetWSTR(std::u16string_view text) {
    Assign({VariantKind::String, std::u16string(text)});
}
void CVariant::SetTHandle(std::string_view name) {
    Assign({VariantKind::Handle, ToUtf16(name)});
}
void CVariant::SetWHandle(std::u16string_view name) {
    Assign({VariantKind::Handle, std::u16string(name)});
}

void CVariant::SetInfiniteLong(std::u16string_view text) {
    SetInfiniteLong(text == kInfiniteText ? kInfinite : platform::LeadingInteger(ToUtf8(text)));
}

void CVariant::SetPercent(std::u16string_view text) {
    if (text.empty()) return;
    const bool isFraction = text.find(u'%') == text.npos;
    SetPercent(static_cast<tPercent>(platform::LeadingNumber(ToUtf8(text)) * (isFraction ? kPercentPerUnit : 1)));
}

std::optional<VariantKind> CVariant::GetKind() const {
    return m_data ? std::optional(m_data->kind) : std::nullopt;
}

std::int32_t CVariant::GetLong() const {
    return tVarData::Read<std::int32_t>(m_data.get());
}
bool CVariant::GetBool() const {
    return tVarData::Read<bool>(m_data.get());
}
std::u16string CVariant::GetWSTR() const {
    return tVarData::Read<std::u16string>(m_data.get());
}
std::string CVariant::GetTSTR() const {
    return ToUtf8(GetWSTR());
}

float CVariant::GetFloat() const {
    if (GetKind() == VariantKind::Percent) WmxThrow(E_INVALIDARG);
    return tVarData::Read<float>(m_data.get());
}

tPercent CVariant::GetPercent() const {
    if (GetKind() == VariantKind::Float) WmxThrow(E_INVALIDARG);
    return tVarData::Read<float>(m_data.get());
}

std::u16string CVariant::GetText(TextFlags flags) const {
    if (!m_data) return {};
    switch (m_data->kind) {
        case VariantKind::InfiniteLong:
            if (GetLong() == kInfinite) return std::u16string(kInfiniteText);
            [[fallthrough]];
        case VariantKind::Long: return ToUtf16(std::to_string(GetLong()));
        case VariantKind::Bool: return GetBool() ? u"true" : u"false";
        case VariantKind::Percent: return ToUtf16(PercentText(GetPercent(), flags));
        case VariantKind::Float: return ToUtf16(FloatText(GetFloat()));
        case VariantKind::String:
        case VariantKind::Handle: break;
    }
    return GetWSTR();
}

std::string CVariant::GetTText(TextFlags flags) const {
    return ToUtf8(GetText(flags));
}

CVariant CVariant::AsWritten(TextFlags flags) const {
    if (GetKind() != VariantKind::Percent || !(flags & (TextFlag::Integer | TextFlag::Decimal))) return *this;
    return Percent(static_cast<tPercent>(platform::LeadingNumber(PercentText(GetPercent(), flags))));
}

bool CVariant::IsSameType(std::u16string_view text) const {
    if (!m_data || text.empty()) return false;
    switch (m_data->kind) {
        case VariantKind::Long: return platform::AreDigits(text.substr(text.starts_with(u'-') ? 1 : 0));
        case VariantKind::InfiniteLong: return platform::AreDigits(text);
        case VariantKind::Handle: return IsHandleName(text);
        case VariantKind::Bool: return text == u"true" || text == u"false";
        case VariantKind::Percent: return IsDecimal(text.substr(0, text.size() - (text.ends_with(u'%') ? 1 : 0)));
        case VariantKind::Float: return IsDecimal(text);
        case VariantKind::String: break;
    }
    return true;
}

bool CVariant::operator==(const CVariant& other) const {
    if (!m_data || !other.m_data) return m_data == other.m_data;
    // Percentages and floats are the only kinds that are held alike and do not stand in for each other.
    if (std::holds_alternative<float>(m_data->value)) return *m_data == *other.m_data;
    return m_data->value == other.m_data->value;
}
