#pragma once

#include "SimpleZEML/ElementKinds.h"
#include "xml/XmlNode.h"

namespace gelvan {

// What an attribute of a simple element may hold.
enum class ValueForm {
    Bool,
    Long,
    Unsigned,         // a long without a sign
    Positive,         // a long of at least 1
    Float,            // not as a percentage
    Scale,            // a float or a percentage, which reaches the script as a plain float
    Level,            // a float or a percentage without a sign
    Fraction,         // a Level of at most 1
    FractionOrNamed,  // or else one of the compile's named values
};

enum class Presence { Optional, Required };

// How one attribute becomes one statement of the element's OnCreate.
struct tAttributeRule {
    const char16_t* name;
    ValueForm form;
    cWStringView statement;  // a format around the value as it was written
    Versions versions = Versions::Both;
    Presence presence = Presence::Optional;
};

// The value of a text of the form Fraction.
std::optional<float> ParseFraction(cWStringView text);

// The script of an element's OnCreate while it is put together. An attribute of the wrong form is reported and adds
// nothing. It refers to the attributes and the name, so it must not outlive the start tag.
class cOnCreateText {
public:
    cOnCreateText(const tAttributeList& attributes, cWStringView elementName, Markup markup, cWStringView opening);

    void Append(cWStringView statements) { m_text += statements; }
    void AppendAttributes(std::span<const tAttributeRule> rules);
    void AppendAttribute(const tAttributeRule& rule) { AppendValue(rule, m_attributes.Get(rule.name)); }
    // With `text` in place of what the attribute holds.
    void AppendValue(const tAttributeRule& rule, cWStringView text);
    void ReportInvalid(const char16_t* attribute, cWStringView text) const;

    cWString Finish(cWStringView closing) { return std::move(m_text.append(closing)); }

private:
    const tAttributeList& m_attributes;
    cWStringView m_elementName;
    Markup m_markup;
    cWString m_text;
};

}  // namespace gelvan
