#pragma once

#include <algorithm>
#include <cstddef>

#include "compiler/script/Columns.h"

namespace gelvan {

// The stretch of a script's text that the compiler put there itself.
struct tGeneratedText {
    std::size_t index = 0;
    std::size_t length = 0;

    // How many of the characters from `begin` up to `end` belong to it.
    constexpr std::size_t CountBetween(std::size_t begin, std::size_t end) const {
        return std::clamp(index + length, begin, end) - std::clamp(index, begin, end);
    }
    // How many columns of `text` from `begin` up to `end` it takes.
    std::uint32_t ColumnsBetween(std::u16string_view text, std::size_t begin, std::size_t end) const {
        const std::size_t from = std::clamp(index, begin, end);
        return CountColumns(text.substr(from, std::clamp(index + length, begin, end) - from));
    }
};

}  // namespace gelvan
