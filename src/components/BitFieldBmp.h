#pragma once

#include <platform/Types.h>

#include <array>
#include <cstdint>
#include <span>

namespace components {

// The rows of a BMP of 16 or 32 bits a pixel, whose channels are given by masks.
struct BitFieldPicture {
    platform::ByteSpan rows;  // from the first row on, each padded to four bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint32_t bits = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue and alpha; without an alpha mask the picture is opaque
};

// Writes the pixels into `pixels`, width x height of them, top row first, as 0xAARRGGBB. Each channel is widened to
// eight bits by repeating its own bits from the top, so that a full channel gives 255 and an empty one 0 whatever its
// width; a deeper one takes the nearest 8-bit value. The rows must all be there.
void DecodeBitFields(const BitFieldPicture& picture, std::span<std::uint32_t> pixels);

}  // namespace components
