#include "SimpleZEML/OnCreateText.h"

#include <platform/Text.h>

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/Constant.h"
#include "framework/values/NamedValueSet.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {
namespace {

// The type service reads "", "-" and "#" as 0, but a script would not.
std::optional<std::int32_t> ParseLong(cWStringView text, bool allowSign) {
    if (std::ranges::none_of(text, platform::IsHexDigit)) return std::nullopt;
    return cCompilerObjectCatalog::GetTypeService().ParseLong(text, allowSign);
}

// The type service reads ".5", but a script needs a digit before the point.
cWString AsLiteral(cWStringView text) {
    cWString literal(text);
    if (text.starts_with(u'.') || text.starts_with(u"-.")) literal.insert(text.find(u'.'), u"0");
    return literal;
}

// The value as it is to stand in the script; nothing when the text is not of that form.
std::optional<cWString> ToScriptValue(cWStringView text, ValueForm form) {
    const cConstant& types = cCompilerObjectCatalog::GetTypeService();
    const auto asWrittenIf = [&](const auto& valid) { return valid ? std::optional(AsLiteral(text)) : std::nullopt; };
    switch (form) {
        case ValueForm::Bool: return asWrittenIf(types.ParseBool(text));
        case ValueForm::Long: return asWrittenIf(ParseLong(text, /*allowSign=*/true));
        case ValueForm::Unsigned: return asWrittenIf(ParseLong(text, /*allowSign=*/false));
        case ValueForm::Positive: return asWrittenIf(ParseLong(text, /*allowSign=*/false).value_or(0) >= 1);
        case ValueForm::Float: return asWrittenIf(types.ParseFloat(text, /*allowSign=*/true, /*allowPercent=*/false));
        case ValueForm::Level: return asWrittenIf(types.ParseFloat(text, /*allowSign=*/false, /*allowPercent=*/true));
        case ValueForm::Fraction: return asWrittenIf(ParseFraction(text));
        case ValueForm::FractionOrNamed:
            return asWrittenIf(GetService<cNamedValueSet>().Find(text) || ParseFraction(text));
        case ValueForm::Scale:
            if (const auto scale = types.ParseFloat(text, /*allowSign=*/true, /*allowPercent=*/true)) {
                return Format(u"%f", double{*scale});
            }
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> ParseFraction(cWStringView text) {
    return cCompilerObjectCatalog::GetTypeService().ParseFloatInRange(text, 0, 1, /*allowSign=*/false,
                                                                      /*allowPercent=*/true);
}

cOnCreateText::cOnCreateText(const tAttributeList& attributes, cWStringView elementName, Markup markup,
                             cWStringView opening)
    : m_attributes(attributes), m_elementName(elementName), m_markup(markup), m_text(opening) {}

void cOnCreateText::AppendAttributes(std::span<const tAttributeRule> rules) {
    for (const tAttributeRule& rule : rules) AppendAttribute(rule);
}

void cOnCreateText::AppendValue(const tAttributeRule& rule, cWStringView text) {
    if (!IsIn(rule.versions, m_markup) || (text.empty() && rule.presence == Presence::Optional)) return;
    if (const std::optional<cWString> value = ToScriptValue(text, rule.form)) {
        Append(Format(rule.statement, *value));
    } else {
        ReportInvalid(rule.name, text);
    }
}

void cOnCreateText::ReportInvalid(const char16_t* attribute, cWStringView text) const {
    GetService<cCompileErrors>().Report(errors::InvalidAttributeValue, attribute, m_elementName, text);
}

}  // namespace gelvan
