#pragma once

#include <platform/Types.h>

#include <cstdint>
#include <span>
#include <vector>

namespace components {

// The run-length coded rows of a BMP, one index in four or eight bits a pixel, and the colours that the indices name.
struct RlePicture {
    platform::ByteSpan codes;  // from the first code to the end of the file
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    bool fourBits = false;
    std::vector<std::uint32_t> palette;  // opaque 0xAARRGGBB
};

// Follows the codes without putting a pixel, so that a picture that claims more rows than its codes reach costs no
// pixels: false when the codes end before the last row does.
bool RleCodesReachLastRow(const RlePicture& picture);

// Writes the pixels into `pixels`, width x height of them, top row first. A pixel that the codes skip is transparent
// black. False when the codes end before the last row does, or when a pixel's index lies past the palette; `pixels`
// then holds no picture.
bool DecodeRle(const RlePicture& picture, std::span<std::uint32_t> pixels);

}  // namespace components
