// Texts that tests build.
#pragma once

#include <platform/Text.h>

#include <string>

namespace test {

// The pattern so many times, with each '$' replaced by 0, 1, 2...
inline std::string Repeat(std::string_view pattern, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += platform::ReplaceAll(pattern, "$", std::to_string(i));
    return text;
}

// For bits that are written with blanks between their fields.
inline std::string Unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The text as a UTF-16 file holds it, without a byte order mark.
inline std::string Utf16Bytes(std::string_view text, bool bigEndian = false) {
    std::string bytes;
    for (const char16_t unit : platform::ToUtf16(text)) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

}  // namespace test
