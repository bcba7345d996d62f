#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A percentage: 50 % is 50.0.
using tPercent = float;

enum class VariantKind { Long, String, Handle, Bool, Percent, Float, InfiniteLong };

// How a percentage is written; these are bits. With neither Integer nor Decimal its text is empty.
using TextFlags = unsigned;
namespace TextFlag {
inline constexpr TextFlags Integer = 1;        // truncated: "12%"
inline constexpr TextFlags Decimal = 2;        // two decimals: "12.50%"
inline constexpr TextFlags NoPercentSign = 4;  // with either of the above: "12", "12.50"
}  // namespace TextFlag

// One attribute value of a scene object. Copies share an immutable record, so they are cheap and independent.
//
// A variant starts unset, and then reads as zero, false or the empty text. Reading a value as a kind that it does not
// have raises E_INVALIDARG; the two longs stand in for each other, and so do strings and handles. The T forms of the
// operations speak UTF-8, the W forms UTF-16.
class CVariant {
public:
    // The infinite long that stands for "infinite".
    static constexpr std::int32_t kInfinite = -1;

    static CVariant Long(std::int32_t value);
    static CVariant InfiniteLong(std::int32_t value);
    static CVariant Bool(bool value);
    static CVariant Float(float value);
    static CVariant Percent(tPercent value);
    static CVariant String(std::string_view text);
    static CVariant String(std::u16string_view text);
    static CVariant Handle(std::string_view name);
    static CVariant Handle(std::u16string_view name);

    void SetLong(std::int32_t value);
    void SetInfiniteLong(std::int32_t value);
    // "infinite", or a decimal number.
    void SetInfiniteLong(std::u16string_view text);
    void SetBool(bool value);
    void SetFloat(float value);
    void SetPercent(tPercent value);
    // "50%", or the fraction "0.5". An empty text changes nothing.
    void SetPercent(std::u16string_view text);
    void SetTSTR(std::string_view text);
    void SetWSTR(std::u16string_view text);
    void SetTHandle(std::string_view name);
    void SetWHandle(std::u16string_view name);
    // Makes the variant unset again.
    void ReleaseData() { m_data.reset(); }

    bool IsSet() const { return m_data != nullptr; }
    std::optional<VariantKind> GetKind() const;

    std::int32_t GetLong() const;
    bool GetBool() const;
    float GetFloat() const;
    tPercent GetPercent() const;
    std::string GetTSTR() const;
    std::u16string GetWSTR() const;
    std::string GetTHandle() const { return GetTSTR(); }
    std::u16string GetWHandle() const { return GetWSTR(); }

    // The value of any kind as text; `flags` matters to percentages only.
    std::u16string GetText(TextFlags flags = 0) const;
    std::string GetTText(TextFlags flags = 0) const;
    // The value that its text in that form reads back as, so that what is held is what is written: a percentage
    // written whole loses its decimals. Every other value reads back as itself.
    CVariant AsWritten(TextFlags flags) const;

    // Whether `text` has the form of a value of this variant's kind.
    bool IsSameType(std::u16string_view text) const;

    // Different kinds are unequal, except those that stand in for each other. Unset equals only unset.
    bool operator==(const CVariant& other) const;

private:
    struct tVarData;

    void Assign(tVarData data);

    std::shared_ptr<const tVarData> m_data;
};
