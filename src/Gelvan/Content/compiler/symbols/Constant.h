#pragma once

#include "compiler/symbols/Types.h"
#include "compiler/symbols/Version.h"
#include "framework/values/AttributeValue.h"

namespace gelvan {

class cSymbolTable;

// The type service of markup 1.1, one for each compile: it names types, decides which convert to which, and reads the
// literals of scripts and attributes. It reports nothing itself.
class cConstant : public cObject, public tVersionInfo, public tLiteralChecker {
public:
    static constexpr ClassId kClassId = ClassId::Constant;

    cConstant() : cConstant(Markup::V11) {}

    // Type::None for a name that is no type.
    static Type TypeFromName(cWStringView name);
    // What a variable holds until it is assigned. Empty for a type that has no literals.
    cWStringView DefaultLiteral(Type type) const;
    cWStringView TypeName(Type type) const;
    // NoError; InvalidLocalType when there is no conversion; in markup 1.2 also the warnings ImplicitCast and
    // PrecisionLoss.
    virtual tErrorID CheckConversion(Type from, Type to) const;
    // The type of a name at the current place of the compile; Type::None for an unknown one. In markup 1.2 the name
    // of a class gives Type::Class.
    Type TypeOfIdentifier(cWStringView name) const;
    // Whatever is no bool, null or number counts as a string.
    static Type GuessLiteralType(cWStringView text);

    // "50%" is 0.5.
    std::optional<float> ParseFloat(cWStringView text, bool allowSign, bool allowPercent) const final;
    std::optional<float> ParseFloatInRange(cWStringView text, float min, float max, bool allowSign,
                                           bool allowPercent) const;
    // Wraps around in 32 bits. A text without digits is 0.
    std::optional<std::int32_t> ParseLong(cWStringView text, bool allowSign) const final;
    // Does not wrap: what leaves 32 bits is out of range.
    std::optional<std::int32_t> ParseLongInRange(cWStringView text, std::int32_t min, std::int32_t max,
                                                 bool allowSign) const;
    // A whole number of the range, or a fraction of it: of 0 to 255, both "50%" and "0.5" are 127.
    std::optional<std::int32_t> ParseScaledInRange(cWStringView text, bool allowFraction, std::int32_t min,
                                                   std::int32_t max, bool allowSign) const final;
    bool IsNumericText(cWStringView text, bool allowSign, bool allowPercent) const final;
    std::optional<bool> ParseBool(cWStringView text) const final;
    // InvalidAttributeValue without the opening quotation mark, UnterminatedString without the closing one.
    static tErrorID CheckStringLiteral(cWStringView text);

protected:
    // A whole number without its sign.
    struct tMagnitude {
        std::uint32_t low;
        bool overflow;
    };

    explicit cConstant(Markup markup);

    virtual std::optional<tMagnitude> ParseMagnitude(cWStringView text) const;

private:
    const cSymbolTable& m_symbols;
};

// The type service of markup 1.2. It adds the kinds of handle, conversions between the base types, and colours
// ("#FF8000") wherever a whole number may stand.
class cSymbol final : public cConstant {
public:
    static constexpr ClassId kClassId = ClassId::Symbol;

    cSymbol() : cConstant(Markup::V12) {}

    tErrorID CheckConversion(Type from, Type to) const override;

    // The type that a word in front of a declaration names.
    Type ResolveTypeName(cWStringView name) const;
    // The type of a variable that is declared with `type`: a Type::Class declares a Type::Object.
    static Type ElementType(Type type);
    // As in "byref string[]".
    cWString TypeText(Type type, bool byReference, bool array) const;
    // The letters that stand for a parameter in the name of a template file, as in "Lv".
    static cWString SignatureCode(Type type, bool array, bool byReference);

private:
    std::optional<tMagnitude> ParseMagnitude(cWStringView text) const override;
};

}  // namespace gelvan
