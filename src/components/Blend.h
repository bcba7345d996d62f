#pragma once

#include <cstddef>
#include <cstdint>

namespace components {

// Blends `count` straight-alpha pixels over `destination`. With a = source alpha x `alpha` / 255, each colour byte
// becomes (source x a + destination x (255 - a) + 127) / 255; so does the alpha byte, with 255 as its source.
void BlendRow(std::uint32_t* destination, const std::uint32_t* source, std::size_t count, std::uint8_t alpha);

}  // namespace components
