// Our own decoder for run-length coded BMP files. Qt's reader leaves the pixels that the codes skip as it found them in
// fresh memory, so the same file showed another picture on each run.

#include "RleBmp.h"

#include <algorithm>

namespace components {
namespace {

constexpr std::uint32_t kSkipped = 0;      // transparent black
constexpr std::uint32_t kPastPalette = 1;  // no colour of a palette, whose colours are all opaque

// Where each pixel goes. Pictures of this kind were read by Qt before, and each keeps the picture that it gave there:
// the rows lie bottom row first in one block, each padded to four pixels, and a run that passes the end of its row
// goes on into the next row of the block, which is the row below in the picture, up to the end of the bottom row. A
// jump or a new row past the edge of the picture is held at the edge.
class cRowBlock {
public:
    cRowBlock(const RlePicture& picture, std::span<std::uint32_t> pixels)
        : m_width(picture.width),
          m_height(picture.height),
          m_stride((m_width + 3) / 4 * 4),
          m_topDown(picture.topDown),
          m_palette(picture.palette),
          m_pixels(pixels),
          m_at(RowStart()) {
        std::ranges::fill(m_pixels, kSkipped);
    }

    bool Drawing() const { return m_y < m_height; }
    void Stop() { m_y = m_height; }

    void NextRow() {
        if (!Drawing()) return;
        m_x = 0;
        ++m_y;
        m_at = RowStart();
    }

    void Jump(std::int64_t dx, std::int64_t dy) {
        if (!Drawing()) return;
        m_x = std::min(m_x + dx, m_width - 1);
        m_y = std::min(m_y + dy, m_height - 1);
        m_at = RowStart() + m_x;
    }

    // Puts the pixels whose indices `indexOf(0)` to `indexOf(count - 1)` give, as far as there is room.
    template <class IndexOf>
    void Put(std::int64_t count, IndexOf indexOf) {
        if (!Drawing()) return;
        const std::int64_t end = (m_height - 1) * m_stride + m_width;
        count = std::min(count, end - m_at);
        std::int64_t row = m_at / m_stride;
        std::int64_t column = m_at % m_stride;
        for (std::int64_t i = 0; i < count; ++i) {
            if (column < m_width) {
                const std::uint8_t index = indexOf(i);
                const std::int64_t shown = m_topDown ? m_height - 1 - row : row;
                m_pixels[static_cast<std::size_t>(shown * m_width + column)] =
                    index < m_palette.size() ? m_palette[index] : kPastPalette;
            }
            if (++column == m_stride) {
                column = 0;
                ++row;
            }
        }
        m_x += count;
        m_at += count;
    }

    bool InPalette() const { return std::ranges::find(m_pixels, kPastPalette) == m_pixels.end(); }

private:
    std::int64_t RowStart() const { return (m_height - 1 - m_y) * m_stride; }

    const std::int64_t m_width;
    const std::int64_t m_height;
    const std::int64_t m_stride;
    const bool m_topDown;
    const std::vector<std::uint32_t>& m_palette;
    const std::span<std::uint32_t> m_pixels;
    std::int64_t m_x = 0;  // past the end of the row after a run that went on into the next
    std::int64_t m_y = 0;
    std::int64_t m_at;
};

// Puts nothing anywhere, for following the codes alone.
struct tNoRows {
    void NextRow() {}
    void Jump(std::int64_t, std::int64_t) {}
    template <class IndexOf>
    void Put(std::int64_t, IndexOf) {}
    void Stop() {}
    bool InPalette() const { return true; }
};

// The codes are followed to the end of the picture, which must not come before the end of its last row: a file that
// runs out of codes first is damaged.
template <class Rows>
bool FollowCodes(const RlePicture& picture, Rows& block) {
    enum : std::uint8_t { kEndOfLine, kEndOfPicture, kDelta };
    const platform::ByteSpan codes = picture.codes;
    const std::int64_t width = picture.width;
    const std::int64_t height = picture.height;
    const auto nibbles = [&](std::uint8_t pair) {
        return [pair](std::int64_t i) -> std::uint8_t { return i % 2 == 0 ? pair >> 4 : pair & 0x0F; };
    };
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::size_t at = 0; at + 2 <= codes.size();) {
        const std::uint8_t count = codes[at];
        const std::uint8_t code = codes[at + 1];
        at += 2;
        if (count != 0) {
            if (picture.fourBits) {
                block.Put(count, nibbles(code));
            } else {
                block.Put(count, [code](std::int64_t) { return code; });
            }
            x += count;
        } else if (code == kEndOfLine) {
            block.NextRow();
            x = 0;
            ++y;
        } else if (code == kEndOfPicture) {
            if (y < height && (y != height - 1 || x < width)) return false;
            block.Stop();
            return block.InPalette();
        } else if (code == kDelta) {
            if (at + 2 > codes.size()) return false;
            block.Jump(codes[at], codes[at + 1]);
            x += codes[at];
            y += codes[at + 1];
            at += 2;
        } else {
            const std::size_t bytes = picture.fourBits ? (code + 1) / 2 : code;
            if (bytes > codes.size() - at) return false;
            const std::uint8_t* literal = &codes[at];
            if (picture.fourBits) {
                block.Put(code, [&](std::int64_t i) { return nibbles(literal[i / 2])(i); });
            } else {
                block.Put(code, [&](std::int64_t i) { return literal[i]; });
            }
            at += (bytes + 1) / 2 * 2;  // padded to a word
            x += code;
        }
    }
    return false;
}

}  // namespace

bool RleCodesReachLastRow(const RlePicture& picture) {
    tNoRows rows;
    return FollowCodes(picture, rows);
}

bool DecodeRle(const RlePicture& picture, std::span<std::uint32_t> pixels) {
    cRowBlock block(picture, pixels);
    return FollowCodes(picture, block);
}

}  // namespace components
