// JPEG through TurboJPEG, stopped at the library's first warning. Its warnings are about the data (a scan that ends
// early, codes that make no sense, bytes where a marker belongs), and past one the library fills in what it could not
// decode, grey for a cut scan, and calls the picture read.
//
// An arithmetic-coded scan that is cut short gives no warning: there a marker met before the last block is legal, and
// the decoder reads on as if zeros followed. A whole scan's data often end before its last blocks too, since the
// encoder leaves out the zero bytes at the end. So a cut is, nearly always, byte for byte the file that the encoder
// writes for the picture that the cut decodes to, and cannot be told from a whole file.

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

struct tFrame {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::size_t> otherRevisions;  // where a JFIF header gives a major version other than 1
};

int BigEndianAt(ByteSpan file, std::size_t at) {
    return file[at] << 8 | file[at + 1];
}

// Walks the segments, which may hold a thumbnail, to the end marker, and takes the size from the first frame header,
// which is the one that the library takes (it refuses a second). Each scan on the way costs a pass over the whole
// picture however short it is, so a file with many more than any encoder writes counts as damaged.
std::optional<tFrame> FrameOf(ByteSpan file) {
    constexpr std::uint8_t kMarker = 0xFF;
    constexpr std::uint8_t kFirstSegment = 0xC0;
    constexpr std::uint8_t kLastFrame = 0xCF;
    constexpr std::uint8_t kNoFrames[] = {0xC4, 0xC8, 0xCC};  // Huffman tables, reserved, arithmetic conditioning
    constexpr std::uint8_t kFirstRestart = 0xD0;
    constexpr std::uint8_t kEndOfImage = 0xD9;
    constexpr std::uint8_t kStartOfScan = 0xDA;
    constexpr std::size_t kMarkerBytes = 2;
    constexpr std::size_t kFrameHeaderBytes = 8;  // length, precision, height, width and the number of components
    constexpr std::uint8_t kFirstApplication = 0xE0;
    constexpr std::string_view kJfif{"JFIF\0", 5};
    constexpr std::size_t kJfifBytes = 16;  // with the length, as the library asks before it looks at the version
    constexpr std::size_t kMajorVersionAt = kMarkerBytes + sizeof(std::uint16_t) + kJfif.size();
    constexpr int kMostScans = 100;
    std::optional<tFrame> frame;
    std::vector<std::size_t> otherRevisions;
    int scans = 0;
    for (std::size_t at = 0; at + kMarkerBytes <= file.size() && scans <= kMostScans;) {
        const std::uint8_t kind = file[at] == kMarker ? file[at + 1] : 0;
        if (kind == kEndOfImage) {
            if (frame) frame->otherRevisions = std::move(otherRevisions);
            return frame;
        }
        if (kind == kStartOfScan) ++scans;
        const bool hasLength = kind >= kFirstSegment && kind != kMarker && (kind < kFirstRestart || kind > kEndOfImage);
        if (hasLength && at + kMarkerBytes + sizeof(std::uint16_t) > file.size()) return std::nullopt;
        const bool isFrame = kind >= kFirstSegment && kind <= kLastFrame && std::ranges::count(kNoFrames, kind) == 0;
        if (isFrame && !frame && at + kMarkerBytes + kFrameHeaderBytes <= file.size()) {
            frame = tFrame{BigEndianAt(file, at + 7), BigEndianAt(file, at + 5), file[at + 9]};
        }
        const bool isJfif =
            kind == kFirstApplication && at + kMarkerBytes + kJfifBytes <= file.size() &&
            static_cast<std::size_t>(BigEndianAt(file, at + kMarkerBytes)) >= kJfifBytes &&
            platform::AsText(file.subspan(at + kMarkerBytes + sizeof(std::uint16_t))).starts_with(kJfif);
        if (isJfif && file[at + kMajorVersionAt] != 1) otherRevisions.push_back(at + kMajorVersionAt);
        at += hasLength ? kMarkerBytes + BigEndianAt(file, at + kMarkerBytes) : 1;
    }
    return std::nullopt;
}

// A picture of four components comes as the inks that it stores, which Adobe's files store inverted.
void InksToColours(std::span<std::uint8_t> pixels) {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        const int cyan = pixels[at];
        const int magenta = pixels[at + 1];
        const int yellow = pixels[at + 2];
        const int black = pixels[at + 3];
        pixels[at] = static_cast<std::uint8_t>(yellow * black / 255);
        pixels[at + 1] = static_cast<std::uint8_t>(magenta * black / 255);
        pixels[at + 2] = static_cast<std::uint8_t>(cyan * black / 255);
        pixels[at + 3] = 0xFF;
    }
}

using Decompressor = std::unique_ptr<void, decltype(&tjDestroy)>;

}  // namespace

void DecodeJpeg(ByteSpan file, engine::IBitmap& picture) {
    const std::optional<tFrame> frame = FrameOf(file);
    if (!frame || frame->width == 0 || frame->height == 0) FailDecoding(kDamaged);
    if (std::int64_t{frame->width} * frame->height > kMaxPixels) FailDecoding(kTooLarge);
    const bool inks = frame->components == 4;
    const int stride = frame->width * 4;

    // The library also warns about a JFIF version that it does not know, which says nothing about the data: such a file
    // is read as version 1.
    std::vector<std::uint8_t> revised;
    if (!frame->otherRevisions.empty()) {
        revised.assign(file.begin(), file.end());
        for (const std::size_t at : frame->otherRevisions) revised[at] = 1;
        file = revised;
    }

    const Decompressor decompressor(tjInitDecompress(), tjDestroy);
    if (!decompressor) FailDecoding("there is not enough memory");
    // The rows land in the picture's own pixels, whose bytes are blue, green, red and alpha.
    engine::cBitmap decoded = NewPicture(frame->width, frame->height);
    const std::span pixels(decoded.Bits(), static_cast<std::size_t>(stride) * frame->height);
    if (tjDecompress2(decompressor.get(), file.data(), file.size(), pixels.data(), frame->width, stride, frame->height,
                      inks ? TJPF_CMYK : TJPF_BGRA, TJFLAG_STOPONWARNING) != 0) {
        // Whatever the library's words, the data did not decode.
        FailDecoding(kDamaged);
    }
    if (inks) InksToColours(pixels);
    Deliver(std::move(decoded), picture);
}

}  // namespace components
