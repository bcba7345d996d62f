// Our own decoder for BMP files whose pixels are bit fields. Qt widens a channel by a shift alone, so that white in
// five bits a channel came out as 0xF8F8F8, and a channel of more than eight bits came out black.

#include "BitFieldBmp.h"

#include <bit>

namespace components {
namespace {

// The bits of a mask, from its lowest to its highest set bit.
class cChannel {
public:
    explicit cChannel(std::uint32_t mask)
        : m_mask(mask), m_shift(mask != 0 ? std::countr_zero(mask) : 0), m_width(std::bit_width(mask >> m_shift)) {}

    bool Empty() const { return m_width == 0; }

    std::uint32_t Widened(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & m_mask) >> m_shift;
        if (Empty() || m_width == 8) return value;
        // A deeper channel takes the nearest 8-bit value, as 16-bit samples of the other readers do.
        if (m_width > 8) {
            const std::uint64_t full = (std::uint64_t{1} << m_width) - 1;
            return static_cast<std::uint32_t>((value * std::uint64_t{255} + full / 2) / full);
        }
        std::uint32_t wide = 0;
        int filled = 0;
        for (; filled < 8; filled += m_width) wide = wide << m_width | value;
        return wide >> (filled - 8);
    }

private:
    std::uint32_t m_mask;
    int m_shift;
    int m_width;
};

}  // namespace

void DecodeBitFields(const BitFieldPicture& picture, std::span<std::uint32_t> pixels) {
    const auto [red, green, blue, alphaMask] = picture.masks;
    const cChannel colours[] = {cChannel(red), cChannel(green), cChannel(blue)};
    const cChannel alpha(alphaMask);
    const std::size_t pixelBytes = picture.bits / 8;
    const std::size_t stride = (picture.width * pixelBytes + 3) / 4 * 4;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.rows.data() + (picture.topDown ? y : picture.height - 1 - y) * stride;
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            std::uint32_t stored = 0;
            for (std::size_t i = 0; i < pixelBytes; ++i) stored |= std::uint32_t{row[x * pixelBytes + i]} << 8 * i;
            std::uint32_t pixel = alpha.Empty() ? 0xFF : alpha.Widened(stored);
            for (const cChannel& colour : colours) pixel = pixel << 8 | colour.Widened(stored);
            pixels[static_cast<std::size_t>(y) * picture.width + x] = pixel;
        }
    }
}

}  // namespace components
