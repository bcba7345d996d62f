// Numbers to and from text, the same in every locale. (For decimal integers `std::to_string` is safe too.)
#pragma once

#include <platform/Types.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace platform {

enum class HexCase { Lower, Upper };

// Padded with zeros to at least `width` digits, without a prefix.
CORVATH_API std::string ToHex(std::uint64_t value, int width = 1, HexCase letters = HexCase::Upper);

// As "%.*f" writes it.
CORVATH_API std::string ToFixed(double value, int decimals);

// The whole text as an integer; nothing when anything else is in it or it does not fit.
CORVATH_API std::optional<std::int64_t> ParseInteger(std::string_view text, int base = 10);

// The number at the start of the text, behind white space and a sign; 0 when there is none. Both saturate.
CORVATH_API std::int32_t LeadingInteger(std::string_view text);
CORVATH_API double LeadingNumber(std::string_view text);

constexpr std::int32_t Saturate(std::int64_t value) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

// Converts toward zero; what does not fit saturates, and NaN gives 0.
constexpr std::int32_t SaturateToInt(double value) {
    using Limits = std::numeric_limits<std::int32_t>;
    return value != value ? 0 : static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

}  // namespace platform
