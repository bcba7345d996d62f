#pragma once

#include <algorithm>
#include <cstddef>

namespace gelvan {

// The stretch of a script's text that the compiler put there itself.
struct tGeneratedText {
    std::size_t index = 0;
    std::size_t length = 0;

    // How many of the characters from `begin` up to `end` belong to it.
    constexpr std::size_t CountBetween(std::size_t begin, std::size_t end) const {
        return std::clamp(index + length, begin, end) - std::clamp(index, begin, end);
    }
};

}  // namespace gelvan
