#include "dialogs/events/model/ValueRules.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>

#include "StorableText.h"

namespace {

constexpr int kPercentDecimals = 2;
constexpr double kPercentOfOne = 100.0;

ValueForm FormOf(const tDefaultAttribute& attribute) {
    switch (attribute.kind) {
        case VariantKind::Long:
        case VariantKind::InfiniteLong: return ValueForm::SignedNumber;
        case VariantKind::Percent:
            return attribute.formatFlags & TextFlag::Decimal ? ValueForm::DecimalPercent : ValueForm::WholePercent;
        case VariantKind::Bool: return ValueForm::Choice;
        case VariantKind::String:
        case VariantKind::Handle:
        case VariantKind::Float: break;
    }
    if (attribute.id == kNameAttribute) return ValueForm::Identifier;
    return attribute.allowedValues.empty() ? ValueForm::Text : ValueForm::Choice;
}

// A script may write a percentage as a fraction: 0.5 is 50. Anything else, a variable say, is shown as it is.
std::string FractionAsPercent(std::string_view value) {
    double fraction = 0;
    const char* const end = value.data() + value.size();
    if (const auto read = std::from_chars(value.data(), end, fraction); read.ec != std::errc() || read.ptr != end) {
        return std::string(value);
    }
    std::string shown = platform::ToFixed(fraction * kPercentOfOne, kPercentDecimals);
    while (shown.ends_with('0')) shown.pop_back();
    if (shown.ends_with('.')) shown.pop_back();
    return shown;
}

tTypedValue AcceptText(std::string_view typed) {
    const std::string text = StorableText(typed);
    return {text, text, text != typed};
}

}  // namespace

tValueRules tValueRules::Of(const tEventExport& event) {
    return {ValueForm::Number, event.name, event.unit, event.minimum, event.maximum};
}

tValueRules tValueRules::Of(const tParameterExport& parameter) {
    tValueRules rules{ValueForm::Text, parameter.name, parameter.unit, parameter.minimum, parameter.maximum};
    if (parameter.kind == ParameterKind::Long) {
        rules.form = ValueForm::Number;
        rules.initial = std::to_string(parameter.minimum);
    } else if (parameter.kind == ParameterKind::Bool) {
        rules.form = ValueForm::Choice;
        rules.choices = {"true", "false"};
        rules.initial = "false";
    }
    return rules;
}

tValueRules tValueRules::Of(const tDefaultAttribute& attribute) {
    const auto& choices = attribute.allowedValues;
    std::string initial = choices.empty() ? attribute.defaultValue.GetTText(attribute.formatFlags) : choices.front();
    return {FormOf(attribute), attribute.name, attribute.unit,    attribute.minimum,
            attribute.maximum, choices,        std::move(initial)};
}

tTypedValue tValueRules::Accept(std::string_view typed) const {
    if (!IsPercent() && form != ValueForm::Number && form != ValueForm::SignedNumber) return AcceptText(typed);

    const bool hasDecimals = IsPercent() && typed.find('.') != typed.npos;
    const double number = hasDecimals ? platform::LeadingNumber(typed) : platform::LeadingInteger(typed);
    const double clamped = number == 0 && minimum <= 0 ? 0.0  // never "-0"
                                                       : std::clamp<double>(number, minimum, maximum);
    const std::string shown = platform::ToFixed(clamped, hasDecimals ? kPercentDecimals : 0);
    return {shown, IsPercent() ? shown + '%' : shown, clamped != number};
}

std::string tValueRules::ToFieldText(const std::string& stored) const {
    if (!IsPercent()) return stored;
    const double number = platform::LeadingNumber(stored);
    return platform::ToFixed(stored.ends_with('%') ? number : number * kPercentOfOne, kPercentDecimals);
}

std::string tValueRules::MakeItemText(std::string_view value) const {
    if (!IsPercent()) return platform::Concat(name, " : ", value, " ", unit);
    // The unit says it already.
    if (value.ends_with('%')) return platform::Concat(name, " : ", value.substr(0, value.size() - 1), " ", unit);
    return platform::Concat(name, " : ", FractionAsPercent(value), " ", unit);
}
