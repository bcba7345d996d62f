#pragma once

#include <optional>
#include <span>

#include "framework/values/Value.h"

namespace gelvan {

// The conversions that attribute values ask of the compile's type service, whose rules follow the markup version.
class tLiteralChecker {
public:
    virtual std::optional<std::int32_t> ParseLong(cWStringView text, bool allowSign) const = 0;
    virtual std::optional<float> ParseFloat(cWStringView text, bool allowSign, bool allowPercent) const = 0;
    virtual std::optional<std::int32_t> ParseScaledInRange(cWStringView text, bool allowFraction, std::int32_t min,
                                                           std::int32_t max, bool allowSign) const = 0;
    virtual std::optional<bool> ParseBool(cWStringView text) const = 0;
    virtual bool IsNumericText(cWStringView text, bool allowSign, bool allowPercent) const = 0;

protected:
    ~tLiteralChecker() = default;
};

// Which forms of number a checked setter accepts.
struct tNumberForm {
    bool allowSign = false;
    bool allowPercent = false;  // For a byte: a fraction or percentage of 255.
};

// The texts of an element's attributes; empty when there are none to consult.
using tAttributeTexts = std::span<const cWString>;

// An attribute's value: the one held, or, once it is bound to an index, the text that the document gave there.
// Reads never fail: text of the wrong form gives the held value.
class cAttributeValue {
public:
    cAttributeValue() = default;
    explicit cAttributeValue(cValue initial) : m_value(std::move(initial)) {}

    ValueTag GetTag() const { return m_value.GetTag(); }
    bool IsSet() const { return GetTag() != ValueTag::None; }
    const cValue& GetValue() const { return m_value; }

    cWString GetString(tAttributeTexts texts = {}) const;
    const cWString& GetKindString() const { return m_value.GetTermText(); }
    // Reads digits only: a negative number in the text gives the held value.
    std::int32_t GetLong(tAttributeTexts texts = {}) const;
    // 0 when the document gave a text, whatever it says.
    std::int32_t GetLongIfAbsent(tAttributeTexts texts = {}) const;
    // Reads a percentage or a number with a decimal point: "5" gives the held value.
    float GetFloat(tAttributeTexts texts = {}) const;
    bool GetBool(tAttributeTexts texts = {}) const;
    std::uint8_t GetByte() const { return m_value.GetByte(); }
    std::uint8_t GetByte(tAttributeTexts texts, const tLiteralChecker& checker, tNumberForm form = {}) const;
    // A held bool, long, float, string or term text as text; empty for other kinds.
    cWString ToString() const;

    void SetString(cWString text) { m_value.SetString(std::move(text)); }
    void SetTermText(ValueTag kind, cWString text) { m_value.SetTermText(kind, std::move(text)); }
    void SetLong(std::int32_t value) { m_value.SetLong(value); }
    void SetFloat(float value) { m_value.SetFloat(value); }
    void SetByte(std::uint8_t value) { m_value.SetByte(value); }
    void SetBool(bool value) { m_value.SetBool(value); }

    // Checked setters. A failure leaves the held value: errors::ValueNotNumeric for text that is no number of that
    // form, errors::InvalidBuildValue for a number that does not convert and for any text that is no bool.
    tErrorID SetLong(cWStringView text, const tLiteralChecker& checker, tNumberForm form = {.allowSign = true});
    tErrorID SetFloat(cWStringView text, const tLiteralChecker& checker, tNumberForm form);
    tErrorID SetByte(cWStringView text, const tLiteralChecker& checker, tNumberForm form = {});
    tErrorID SetBool(cWStringView text, const tLiteralChecker& checker);

    void SetIndexed() { m_indexed = true; }
    // Counts from 1.
    void SetIndex(std::uint32_t index) { m_index = index; }
    bool IsIndexed() const { return m_indexed; }
    std::uint32_t GetIndex() const { return m_index; }

private:
    const cWString* BoundText(tAttributeTexts texts) const;

    cValue m_value;
    bool m_indexed = false;
    std::uint32_t m_index = 0;
};

}  // namespace gelvan
