#pragma once

#include <Bexlar/SceneExports.h>

enum class ValueForm { Text, Identifier, Choice, Number, SignedNumber, WholePercent, DecimalPercent };

// What becomes of a field's text.
struct tTypedValue {
    std::string shown;   // in the tree
    std::string stored;  // in the script
    // The field has to take `shown` too. Otherwise it keeps its text, which may be half a number: "-", "1.".
    bool isCorrected = false;
};

// How the author enters one value: the time of an event, the parameter of a method, or an attribute.
struct tValueRules {
    static tValueRules Of(const tEventExport& event);
    static tValueRules Of(const tParameterExport& parameter);
    static tValueRules Of(const tDefaultAttribute& attribute);

    bool IsPercent() const { return form == ValueForm::WholePercent || form == ValueForm::DecimalPercent; }

    tTypedValue Accept(std::string_view typed) const;
    // A stored value as a field shows it: both 0.5 and 50% are "50.00".
    std::string ToFieldText(const std::string& stored) const;
    // The text of a value's item, from the value as a script holds it: "position : 500 ms", "opacity : 40 %" for 40%
    // or 0.4.
    std::string MakeItemText(std::string_view value) const;

    ValueForm form = ValueForm::Text;
    std::string name = {};
    std::string unit = {};
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::vector<std::string> choices = {};
    std::string initial = {};  // what a new action starts with
};
