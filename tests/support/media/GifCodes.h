// What the decoding tests and the GIF benchmark write GIF data with. Only a header, so that a benchmark can have it
// without the tests' libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Packs LZW codes from the least significant bit up into sub-blocks, as a writer does: after a clear code each has one
// bit more than the least code size, and one more again once the table's next entry needs it.
inline std::string GifCodes(const std::vector<int>& codes, int codeSize) {
    const int clear = 1 << codeSize;
    int next = clear + 2;
    int width = codeSize + 1;
    bool afterClear = true;
    std::string packed;
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : codes) {
        bits |= static_cast<std::uint32_t>(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8) packed += static_cast<char>(bits);
        if (code == clear) {
            next = clear + 2;
            width = codeSize + 1;
        } else if (!afterClear && next < 4096 && ++next == 1 << width && width < 12) {
            ++width;
        }
        afterClear = code == clear;
    }
    if (count != 0) packed += static_cast<char>(bits);
    std::string blocks;
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string block = packed.substr(at, 255);
        blocks += static_cast<char>(block.size()) + block;
    }
    return blocks + '\0';
}

}  // namespace test
