// The numbers and chunks that the decoding tests and the picture benchmarks write files with. Only a header, so that
// a benchmark can have it without the tests' libraries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace test {

inline std::string LittleEndian(std::uint32_t value, int bytes = 4) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> 8 * i);
    return text;
}

inline std::string BigEndian(std::uint32_t value) {
    std::string text = LittleEndian(value);
    std::reverse(text.begin(), text.end());
    return text;
}

// A PNG chunk, with its check sum.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::uint32_t sum = 0xFFFFFFFF;
    for (const char c : type + data) {
        sum ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) sum = sum >> 1 ^ (sum & 1 ? 0xEDB88320 : 0);
    }
    return BigEndian(data.size()) + type + data + BigEndian(~sum);
}

}  // namespace test
