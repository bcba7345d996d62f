#pragma once

#include <platform/Geometry.h>
#include <platform/Types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// 0xAARRGGBB, where a COLORREF is 0x00BBGGRR. Windows ignore the alpha byte.
using Pixel = std::uint32_t;

constexpr COLORREF MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}

constexpr Pixel ToPixel(COLORREF color, std::uint8_t alpha = 0xFF) {
    return Pixel{alpha} << 24 | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

constexpr COLORREF ToColor(Pixel pixel) {
    return ToPixel(pixel, 0);
}

inline constexpr COLORREF kBlack = MakeColor(0, 0, 0);
inline constexpr COLORREF kWhite = MakeColor(255, 255, 255);

// Somebody else's pixels: top row first, with nothing between the rows.
struct PixelSpan {
    Pixel* pixels = nullptr;
    SIZE size{};

    Pixel* Row(std::int32_t y) const { return pixels + static_cast<std::ptrdiff_t>(y) * size.cx; }
    RECT Bounds() const { return pixels ? MakeRect(size) : RECT{}; }
};

// Owns a block of pixels, black at first.
class Surface {
public:
    Surface() = default;
    explicit Surface(SIZE size)
        : m_size{std::max(size.cx, 0), std::max(size.cy, 0)},
          m_pixels(static_cast<std::size_t>(m_size.cx) * static_cast<std::size_t>(m_size.cy), ToPixel(kBlack)) {}

    SIZE Size() const { return m_size; }
    PixelSpan Pixels() { return {m_pixels.data(), m_size}; }

private:
    SIZE m_size;
    std::vector<Pixel> m_pixels;
};

}  // namespace platform
