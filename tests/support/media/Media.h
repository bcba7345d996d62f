// Real pictures and clips for tests. The extension chooses the format, colours are 0xAARRGGBB, and failures throw.
// Each function returns the path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// PNG, JPEG or BMP: the pixels row by row, or one colour for all of them.
std::string WritePicture(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

// MPG, MOV, WMV or RM, with one plain colour for each frame. RM needs sizes that are multiples of 16. With `sound`, an
// MPG, MOV or WMV also holds a track of silence, whose encoder starts early, so that the video starts a little later.
std::string WriteClip(const std::string& path, int width, int height, const std::vector<std::uint32_t>& frames,
                      bool sound = false);

// Whether no byte differs by more than lossy compression explains.
bool LooksLike(std::uint32_t pixel, std::uint32_t expected);

}  // namespace test
