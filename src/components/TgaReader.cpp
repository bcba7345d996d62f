// TGA, read here in every shape that the format defines: grey of one byte a pixel, or of two with alpha; true colour of
// 15, 16, 24 or 32 bits; and indexes of one or two bytes into a map of 15, 16, 24 or 32 bits. Each is raw or packed in
// runs, stored from any of the four corners. Grey or mapped pixels of other sizes mean nothing, nor does any other
// image type. Every packet is followed to the last pixel, and a file that stops short is damaged.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

enum : std::uint8_t { kMapped = 1, kTrueColor = 2, kGrey = 3 };
constexpr std::uint8_t kPacked = 8;
constexpr std::uint32_t kOpaque = 0xFF000000;

struct tTga {
    std::uint8_t kind = 0;  // mapped, true colour or grey, without the packed flag
    bool packed = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bits = 0;
    bool topDown = false;
    bool rightToLeft = false;
    std::uint8_t interleave = 1;  // the file stores every first, then every second, ... row of this many
    std::size_t pixelBytes = 0;
    bool indexed = false;  // each pixel names an entry of the map
    std::uint32_t firstColor = 0;
    std::uint32_t colors = 0;
    std::uint32_t endColor = 0;  // past the map's last entry
    std::uint8_t colorBits = 0;
    ByteSpan map;
    std::size_t pixelsAt = 0;  // may lie past the end of the file
};

std::size_t BytesOf(std::size_t bits) {
    return (bits + 1) >> 3;
}

// Only these types define a picture; the others hold none, or one coded in ways that no reader knows.
bool IsPictureType(std::uint8_t type) {
    constexpr std::uint8_t kPictureTypes[] = {kMapped,           kTrueColor,           kGrey,
                                              kMapped | kPacked, kTrueColor | kPacked, kGrey | kPacked};
    return std::ranges::count(kPictureTypes, type) != 0;
}

std::optional<tTga> HeaderOf(ByteSpan file) {
    enum : std::size_t {
        kIdLengthAt = 0,
        kMapTypeAt = 1,
        kTypeAt = 2,
        kFirstColorAt = 3,
        kColorCountAt = 5,
        kColorBitsAt = 7,
        kWidthAt = 12,
        kHeightAt = 14,
        kPixelBitsAt = 16,
        kDescriptorAt = 17,
        kHeaderBytes = 18
    };
    constexpr std::uint8_t kRightToLeft = 0x10;
    constexpr std::uint8_t kTopDown = 0x20;
    constexpr std::uint8_t kTwoWay = 0x40;
    constexpr std::uint8_t kFourWay = 0x80;
    if (file.size() < kHeaderBytes || !IsPictureType(file[kTypeAt])) return std::nullopt;
    const auto number = [&](std::size_t at) { return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8; };
    tTga tga;
    tga.kind = file[kTypeAt] & ~kPacked;
    tga.packed = file[kTypeAt] & kPacked;
    tga.width = number(kWidthAt);
    tga.height = number(kHeightAt);
    tga.bits = file[kPixelBitsAt];
    tga.topDown = file[kDescriptorAt] & kTopDown;
    tga.rightToLeft = file[kDescriptorAt] & kRightToLeft;
    // Both flags together are read as two-way.
    tga.interleave = file[kDescriptorAt] & kTwoWay ? 2 : file[kDescriptorAt] & kFourWay ? 4 : 1;
    tga.pixelBytes = BytesOf(tga.bits);
    // A picture of one byte a pixel that is not grey is read through a map of 256 colours.
    tga.indexed = (tga.bits == 8 && tga.kind != kGrey) || (tga.bits == 16 && tga.kind == kMapped);
    tga.firstColor = number(kFirstColorAt);
    const bool hasMap = file[kMapTypeAt] != 0;
    // A file without a map holds none, whatever the fields of the map say.
    tga.colors = hasMap ? number(kColorCountAt) : 0;
    tga.endColor = tga.firstColor + tga.colors;
    tga.colorBits = file[kColorBitsAt];
    const std::size_t mapAt = kHeaderBytes + file[kIdLengthAt];
    const std::size_t mapBytes = tga.colors * BytesOf(tga.colorBits);
    tga.pixelsAt = mapAt + mapBytes;
    if (tga.pixelsAt <= file.size()) tga.map = file.subspan(mapAt, mapBytes);
    return tga;
}

// The depths that each kind of picture has.
bool HasKnownDepth(const tTga& tga) {
    switch (tga.kind) {
        case kGrey:
        case kMapped: return tga.bits == 8 || tga.bits == 16;
        default: return tga.bits == 8 || tga.bits == 15 || tga.bits == 16 || tga.bits == 24 || tga.bits == 32;
    }
}

// Grey with alpha and 16-bit indexes, which were always read here, keep what was read of them before: a map of
// entries of any size or number, and a last packet that runs past the picture. Other pictures were held to a map of
// entries of a known size that lie among the 256 that a byte names, and to packets that end with the picture.
bool IsSixteenBitGreyOrMapped(const tTga& tga) {
    return tga.bits == 16 && tga.kind != kTrueColor;
}

// A picture whose pixels name no entry only skips its map, by the length that its fields give, whatever the entries.
bool HasKnownMap(const tTga& tga) {
    constexpr std::uint32_t kByteEntries = 256;
    const bool sixteenBits = IsSixteenBitGreyOrMapped(tga);
    const bool knownBits = tga.colorBits == 15 || tga.colorBits == 16 || tga.colorBits == 24 || tga.colorBits == 32;
    return !tga.indexed || tga.colors == 0 || sixteenBits || (knownBits && tga.firstColor + tga.colors <= kByteEntries);
}

std::uint32_t IndexOf(const tTga& tga, const std::uint8_t* pixel) {
    return tga.pixelBytes == 1 ? pixel[0] : pixel[0] | pixel[1] << 8;
}

// Follows the pixels in the order that the file stores them: `run(values, repeats)` for each packet, with the pixels
// that it holds, or the one that it repeats. An unpacked file is one packet of all the pixels. False when the file
// ends before the last pixel, when an index lies outside the map, or when a packet that may not runs past the picture.
template <class Run>
bool ForEachPacket(ByteSpan file, const tTga& tga, Run run) {
    constexpr std::uint8_t kRepeats = 0x80;
    const auto inMap = [&](ByteSpan values) {
        for (std::size_t at = 0; tga.indexed && at < values.size(); at += tga.pixelBytes) {
            const std::uint32_t index = IndexOf(tga, &values[at]);
            if (index < tga.firstColor || index >= tga.endColor) return false;
        }
        return true;
    };
    std::uint64_t left = std::uint64_t{tga.width} * tga.height;
    std::size_t at = tga.pixelsAt;
    if (!tga.packed) {
        if (at > file.size() || left * tga.pixelBytes > file.size() - at) return false;
        const ByteSpan values = file.subspan(at, left * tga.pixelBytes);
        if (!inMap(values)) return false;
        run(values, 1);
        return true;
    }
    while (left > 0) {
        if (at >= file.size()) return false;
        const bool repeats = file[at] & kRepeats;
        const std::size_t count = (file[at] & ~kRepeats) + 1;
        const std::size_t next = at + 1 + (repeats ? 1 : count) * tga.pixelBytes;
        if (next > file.size()) return false;
        if (count > left && !IsSixteenBitGreyOrMapped(tga)) return false;
        const std::size_t used = std::min<std::uint64_t>(count, left);
        const ByteSpan values = file.subspan(at + 1, (repeats ? 1 : used) * tga.pixelBytes);
        if (!inMap(values)) return false;
        run(values, repeats ? used : 1);
        at = next;
        left -= used;
    }
    return true;
}

// Five bits spread over eight by repeating their top bits, so that 31 gives 255.
std::uint32_t FiveBits(std::uint32_t value) {
    return value << 3 | value >> 2;
}

// Colours of five bits a channel; the top bit, an alpha bit at 16 bits, is left out, and the colour is opaque.
std::uint32_t ColourOfFiveBits(const std::uint8_t* pixel) {
    const std::uint32_t value = pixel[0] | pixel[1] << 8;
    return kOpaque | FiveBits(value >> 10 & 31) << 16 | FiveBits(value >> 5 & 31) << 8 | FiveBits(value & 31);
}

// Three bytes are opaque; four keep their alpha.
std::uint32_t ColourOfBytes(const std::uint8_t* pixel, std::size_t bytes) {
    const std::uint32_t alpha = bytes == 4 ? std::uint32_t{pixel[3]} << 24 : kOpaque;
    return alpha | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

// The entries of the map as 0xAARRGGBB.
std::optional<std::vector<std::uint32_t>> ColoursOf(const tTga& tga) {
    const std::size_t entryBytes = BytesOf(tga.colorBits);
    if (tga.colorBits != 15 && tga.colorBits != 16 && tga.colorBits != 24 && tga.colorBits != 32) return std::nullopt;
    std::vector<std::uint32_t> colours;
    for (std::size_t at = 0; at + entryBytes <= tga.map.size(); at += entryBytes) {
        const std::uint8_t* entry = &tga.map[at];
        colours.push_back(entryBytes == 2 ? ColourOfFiveBits(entry) : ColourOfBytes(entry, entryBytes));
    }
    return colours;
}

// Puts the pixels in the order that the file stores them, from the corner that the descriptor names. An interleaved
// file stores the rows of each pass from that corner on, and passes them in turn.
class cPlacer {
public:
    cPlacer(const tTga& tga, engine::IBitmap& picture)
        : m_pixels(picture.Pixels().data()),
          m_width(tga.width),
          m_height(tga.height),
          m_topDown(tga.topDown),
          m_columnStep(tga.rightToLeft ? -1 : 1),
          m_interleave(tga.interleave) {
        StartRow();
    }

    void Put(std::uint32_t colour, std::size_t repeats) {
        while (repeats > 0) {
            const std::size_t count = std::min<std::size_t>(repeats, m_width - m_x);
            for (std::size_t i = 0; i < count; ++i, m_at += m_columnStep) *m_at = colour;
            repeats -= count;
            m_x += count;
            if (m_x == m_width) NextRow();
        }
    }

private:
    void NextRow() {
        m_row += m_interleave;
        if (m_row >= m_height) m_row = ++m_pass;
        // A pass that begins past the last row is one of a picture that has fewer rows than passes, all of them put.
        if (m_row < m_height) StartRow();
    }

    void StartRow() {
        m_x = 0;
        const std::size_t shown = m_topDown ? m_row : m_height - 1 - m_row;
        m_at = m_pixels + shown * m_width + (m_columnStep < 0 ? m_width - 1 : 0);
    }

    std::uint32_t* const m_pixels;
    const std::size_t m_width;
    const std::size_t m_height;
    const bool m_topDown;
    const std::ptrdiff_t m_columnStep;
    const std::size_t m_interleave;
    std::size_t m_pass = 0;
    std::size_t m_row = 0;  // counted from the first stored row's edge
    std::size_t m_x = 0;
    std::uint32_t* m_at = nullptr;
};

template <class ColourOf>
void Place(ByteSpan file, const tTga& tga, engine::IBitmap& picture, ColourOf colourOf) {
    cPlacer placer(tga, picture);
    ForEachPacket(file, tga, [&](ByteSpan values, std::size_t repeats) {
        for (std::size_t at = 0; at < values.size(); at += tga.pixelBytes) placer.Put(colourOf(&values[at]), repeats);
    });
}

}  // namespace

// Not through Qt, whose plug-in refuses packed, grey and palette files and all that lack the footer.
void DecodeTga(ByteSpan file, engine::IBitmap& picture) {
    const std::optional<tTga> tga = HeaderOf(file);
    if (!tga || !HasKnownDepth(*tga) || !HasKnownMap(*tga)) FailDecoding(kDamaged);
    if (std::int64_t{tga->width} * tga->height > kMaxPixels) FailDecoding(kTooLarge);
    // The packets are followed once before the picture is made, so that a damaged file costs no picture.
    if (tga->width == 0 || tga->height == 0 || !ForEachPacket(file, *tga, [](ByteSpan, std::size_t) {})) {
        FailDecoding(kDamaged);
    }
    std::vector<std::uint32_t> colours;
    if (tga->indexed) {
        auto map = ColoursOf(*tga);
        if (!map) FailDecoding(kDamaged);
        colours = std::move(*map);
    }

    engine::cBitmap decoded = NewPicture(tga->width, tga->height);
    const std::size_t bytes = tga->pixelBytes;
    if (tga->indexed) {
        Place(file, *tga, decoded,
              [&](const std::uint8_t* pixel) { return colours[IndexOf(*tga, pixel) - tga->firstColor]; });
    } else if (tga->kind == kGrey && bytes == 2) {
        Place(file, *tga, decoded,
              [](const std::uint8_t* pixel) { return std::uint32_t{pixel[1]} << 24 | pixel[0] * 0x010101U; });
    } else if (tga->kind == kGrey) {
        Place(file, *tga, decoded, [](const std::uint8_t* pixel) { return kOpaque | pixel[0] * 0x010101U; });
    } else if (bytes == 2) {
        Place(file, *tga, decoded, ColourOfFiveBits);
    } else {
        Place(file, *tga, decoded, [bytes](const std::uint8_t* pixel) { return ColourOfBytes(pixel, bytes); });
    }
    Deliver(std::move(decoded), picture);
}

}  // namespace components
