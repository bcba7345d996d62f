#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace gelvan {

// A column is a character, so the two halves of a surrogate pair take one between them.
inline std::uint32_t CountColumns(std::u16string_view text) {
    constexpr char16_t kHalfMask = 0xFC00;
    constexpr char16_t kSecondHalf = 0xDC00;
    return static_cast<std::uint32_t>(
        std::ranges::count_if(text, [](char16_t unit) { return (unit & kHalfMask) != kSecondHalf; }));
}

}  // namespace gelvan
