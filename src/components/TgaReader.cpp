// TGA. FFmpeg reads most shapes, but it takes every picture of 16 bits a pixel for colours of five bits a channel,
// also a grey one with alpha and one whose pixels are indexes into its map, so those two are read here. Grey or mapped
// pixels of other sizes mean nothing. FFmpeg also takes a file whose last packet stops short for a whole one and
// fills the rest with black, so the packets are first followed to the last pixel.

#include <algorithm>
#include <optional>
#include <vector>

#include "BitmapReader.h"
#include "FFmpeg.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

constexpr std::uint8_t kMapped = 1;
constexpr std::uint8_t kGrey = 3;
constexpr std::uint8_t kPacked = 8;

struct tTga {
    std::uint8_t kind = 0;  // mapped, true colour or grey, without the packed flag
    bool packed = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bits = 0;
    bool topDown = false;
    bool rightToLeft = false;
    std::size_t pixelBytes = 0;
    bool indexed = false;  // each pixel names an entry of the map
    std::uint32_t firstColor = 0;
    std::uint32_t endColor = 0;  // past the map's last entry
    std::uint8_t colorBits = 0;
    ByteSpan map;
    std::size_t pixelsAt = 0;  // may lie past the end of the file
};

std::size_t BytesOf(std::size_t bits) {
    return (bits + 1) >> 3;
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
    if (file.size() < kHeaderBytes) return std::nullopt;
    const auto number = [&](std::size_t at) { return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8; };
    tTga tga;
    tga.kind = file[kTypeAt] & ~kPacked;
    tga.packed = file[kTypeAt] & kPacked;
    tga.width = number(kWidthAt);
    tga.height = number(kHeightAt);
    tga.bits = file[kPixelBitsAt];
    tga.topDown = file[kDescriptorAt] & kTopDown;
    tga.rightToLeft = file[kDescriptorAt] & kRightToLeft;
    tga.pixelBytes = BytesOf(tga.bits);
    // A picture of one byte a pixel that is not grey is read through a map of 256 colours.
    tga.indexed = (tga.bits == 8 && tga.kind != kGrey) || (tga.bits == 16 && tga.kind == kMapped);
    tga.firstColor = number(kFirstColorAt);
    tga.endColor = tga.firstColor + (file[kMapTypeAt] != 0 ? number(kColorCountAt) : 0);
    tga.colorBits = file[kColorBitsAt];
    const std::size_t mapAt = kHeaderBytes + file[kIdLengthAt];
    const std::size_t mapBytes = number(kColorCountAt) * BytesOf(tga.colorBits);
    tga.pixelsAt = mapAt + mapBytes;
    if (tga.pixelsAt <= file.size()) tga.map = file.subspan(mapAt, mapBytes);
    return tga;
}

std::uint32_t IndexOf(const tTga& tga, const std::uint8_t* pixel) {
    return tga.pixelBytes == 1 ? pixel[0] : pixel[0] | pixel[1] << 8;
}

// Follows the pixels in the order that the file stores them: `run(values, repeats)` for each packet, with the pixels
// that it holds, or the one that it repeats. An unpacked file is one packet of all the pixels. False when the file
// ends before the last pixel, or when an index lies outside the map.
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
        const std::size_t used = std::min<std::uint64_t>(count, left);
        const ByteSpan values = file.subspan(at + 1, (repeats ? 1 : used) * tga.pixelBytes);
        if (!inMap(values)) return false;
        run(values, repeats ? used : 1);
        at = next;
        left -= used;
    }
    return true;
}

// The entries of the map as 0xAARRGGBB, in the sizes that FFmpeg reads for a picture of one byte a pixel, which keeps
// the alpha of four bytes and makes the others opaque.
std::optional<std::vector<std::uint32_t>> ColoursOf(const tTga& tga) {
    constexpr std::uint32_t kOpaque = 0xFF000000;
    const std::size_t entryBytes = BytesOf(tga.colorBits);
    if (tga.colorBits != 15 && tga.colorBits != 16 && tga.colorBits != 24 && tga.colorBits != 32) return std::nullopt;
    const auto fiveBits = [](std::uint32_t value) { return value << 3 | value >> 2; };
    std::vector<std::uint32_t> colours;
    for (std::size_t at = 0; at + entryBytes <= tga.map.size(); at += entryBytes) {
        const std::uint8_t* entry = &tga.map[at];
        if (entryBytes == 2) {
            const std::uint32_t value = entry[0] | entry[1] << 8;
            colours.push_back(kOpaque | fiveBits(value >> 10 & 31) << 16 | fiveBits(value >> 5 & 31) << 8 |
                              fiveBits(value & 31));
        } else {
            const std::uint32_t alpha = entryBytes == 4 ? std::uint32_t{entry[3]} << 24 : kOpaque;
            colours.push_back(alpha | std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0]);
        }
    }
    return colours;
}

// A grey picture with alpha, or one of 16-bit indexes.
void DecodeSixteenBits(ByteSpan file, const tTga& tga, engine::IBitmap& picture) {
    if (std::int64_t{tga.width} * tga.height > kMaxPixels) FailDecoding("it is too large");
    std::vector<std::uint32_t> colours;
    if (tga.indexed) {
        auto map = ColoursOf(tga);
        if (!map) FailDecoding(kDamaged);
        colours = std::move(*map);
    }
    const auto colourOf = [&](const std::uint8_t* pixel) {
        return tga.indexed ? colours[IndexOf(tga, pixel) - tga.firstColor]
                           : std::uint32_t{pixel[1]} << 24 | pixel[0] * 0x010101U;
    };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(tga.width) * tga.height);
    std::size_t stored = 0;  // pixels so far, in the file's order
    const auto place = [&](std::uint32_t colour) {
        const std::size_t x = stored % tga.width;
        const std::size_t y = stored / tga.width;
        pixels[(tga.topDown ? y : tga.height - 1 - y) * tga.width + (tga.rightToLeft ? tga.width - 1 - x : x)] = colour;
        ++stored;
    };
    const bool whole = ForEachPacket(file, tga, [&](ByteSpan values, std::size_t repeats) {
        for (std::size_t at = 0; at < values.size(); at += tga.pixelBytes) {
            const std::uint32_t colour = colourOf(&values[at]);
            for (std::size_t i = 0; i < repeats; ++i) place(colour);
        }
    });
    if (!whole || pixels.empty()) FailDecoding(kDamaged);
    CopyRows(picture, tga.width, tga.height, reinterpret_cast<const std::uint8_t*>(pixels.data()),
             static_cast<std::ptrdiff_t>(tga.width * sizeof(std::uint32_t)));
}

}  // namespace

// Not through Qt, whose plug-in refuses packed, grey and palette files and all that lack the footer.
void DecodeTga(ByteSpan file, engine::IBitmap& picture) {
    const std::optional<tTga> tga = HeaderOf(file);
    if (!tga) FailDecoding(kDamaged);
    const bool greyOrMapped = tga->kind == kGrey || tga->kind == kMapped;
    if (greyOrMapped && tga->bits == 16) return DecodeSixteenBits(file, *tga, picture);
    if ((greyOrMapped && tga->bits != 8) || !ForEachPacket(file, *tga, [](ByteSpan, std::size_t) {})) {
        FailDecoding(kDamaged);
    }
    const ffmpeg::Packet packet(ffmpeg::Allocated(av_packet_alloc()));
    ffmpeg::Check(av_new_packet(packet.get(), static_cast<int>(file.size())));
    std::copy(file.begin(), file.end(), packet->data);
    if (!ffmpeg::FrameDecoder(AV_CODEC_ID_TARGA, nullptr).Feed(packet.get(), picture)) FailDecoding(kDamaged);
}

}  // namespace components
