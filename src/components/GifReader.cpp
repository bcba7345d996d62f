// GIF through giflib, which reports image data that end before the frame is full or whose codes make no sense, where
// other readers fill in black. Only the first frame is read, onto its screen.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kTransparent = 0;

// What giflib reads from. It calls back from C, so this throws nothing.
struct tSource {
    ByteSpan file;
    std::size_t at = 0;
};

int ReadFrom(GifFileType* gif, GifByteType* bytes, int count) {
    tSource& source = *static_cast<tSource*>(gif->UserData);
    const std::size_t size = std::min(static_cast<std::size_t>(std::max(count, 0)), source.file.size() - source.at);
    if (size != 0) std::memcpy(bytes, source.file.data() + source.at, size);
    source.at += size;
    return static_cast<int>(size);
}

void Close(GifFileType* gif) {
    DGifCloseFile(gif, nullptr);
}

using Gif = std::unique_ptr<GifFileType, decltype(&Close)>;

void Check(int result) {
    if (result == GIF_ERROR) FailDecoding(kDamaged);
}

// Reads up to the first frame's descriptor and gives the index that the last graphic control before it makes
// transparent, if any.
std::optional<int> TransparentBeforeFrame(GifFileType& gif) {
    std::optional<int> transparent;
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != IMAGE_DESC_RECORD_TYPE;) {
        Check(DGifGetRecordType(&gif, &record));
        if (record == TERMINATE_RECORD_TYPE) FailDecoding(kDamaged);
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        Check(DGifGetExtension(&gif, &code, &block));
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control;
            Check(DGifExtensionToGCB(block[0], block + 1, &control));
            transparent.reset();
            if (control.TransparentColor != NO_TRANSPARENT_COLOR) transparent = control.TransparentColor;
        }
        while (block) Check(DGifGetExtensionNext(&gif, &block));
    }
    return transparent;
}

std::uint32_t ColourOf(const GifColorType& colour) {
    return std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
}

// The colour of what the frame leaves of its screen: the screen's background, or transparent where the frame has
// transparency or the file gives no background.
std::uint32_t FillOf(const GifFileType& gif, const ColorMapObject& table, std::optional<int> transparent) {
    if (transparent) return *transparent < table.ColorCount ? ColourOf(table.Colors[*transparent]) : kTransparent;
    const ColorMapObject* screen = gif.SColorMap;
    if (!screen || gif.SBackGroundColor >= screen->ColorCount) return kTransparent;
    return kOpaque | ColourOf(screen->Colors[gif.SBackGroundColor]);
}

struct tRows {
    int first;
    int step;
};

// giflib makes up the string of a code that its table does not hold yet, so the codes that give the frame's `pixels`
// are followed first: each must be in the table, or be the one that the table is about to get. They must also give
// every pixel before the data or the end code come, so that a frame that claims more pixels than its data give is
// refused before the picture is made.
bool CodesFillFrame(ByteSpan data, int codeSize, std::int64_t pixels) {
    constexpr int kMostCodes = 4096;
    constexpr int kMostBits = 12;
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    std::array<std::int32_t, kMostCodes> lengths{};  // of each code's string, in pixels
    std::fill_n(lengths.begin(), clear, 1);
    int next = end + 1;
    int bits = codeSize + 1;
    std::optional<int> previous;
    std::uint32_t buffer = 0;
    int buffered = 0;
    for (std::size_t at = 0, blockEnd = 0; pixels > 0;) {
        for (; buffered < bits; buffered += 8) {
            if (at == blockEnd) {
                if (at >= data.size() || data[at] == 0) return false;
                blockEnd = at + 1 + data[at];
                ++at;
            }
            if (at >= data.size()) return false;
            buffer |= std::uint32_t{data[at++]} << buffered;
        }
        const int code = static_cast<int>(buffer & ((1U << bits) - 1));
        buffer >>= bits;
        buffered -= bits;
        if (code == clear) {
            next = end + 1;
            bits = codeSize + 1;
            previous.reset();
            continue;
        }
        if (code == end) return false;
        if (previous ? code > next : code > clear) return false;
        if (previous && next < kMostCodes) {
            lengths[next] = lengths[*previous] + 1;
            if (++next == 1 << bits && bits < kMostBits) ++bits;
        }
        pixels -= lengths[code];
        previous = code;
    }
    return true;
}

constexpr tRows kInOrder[] = {{0, 1}};
constexpr tRows kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

}  // namespace

void DecodeGif(ByteSpan file, engine::IBitmap& picture) {
    tSource source{file};
    int error = 0;
    const Gif gif(DGifOpen(&source, ReadFrom, &error), Close);
    if (!gif) FailDecoding(kDamaged);
    const std::optional<int> transparent = TransparentBeforeFrame(*gif);
    Check(DGifGetImageDesc(gif.get()));
    // The library reads the frame's least code size last, and keeps it to itself.
    const int codeSize = file[source.at - 1];
    if (codeSize < 2 || codeSize > 8) FailDecoding(kDamaged);

    const GifImageDesc& frame = gif->Image;
    // Without a colour table every index lies past it.
    const ColorMapObject* table = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!table) FailDecoding(kDamaged);
    // A screen of no size is the frame's extent.
    const int width = gif->SWidth != 0 ? gif->SWidth : frame.Left + frame.Width;
    const int height = gif->SHeight != 0 ? gif->SHeight : frame.Top + frame.Height;
    if (width == 0 || height == 0) FailDecoding(kDamaged);
    // The frame is decoded whole, also where it lies off its screen.
    if (std::int64_t{width} * height > kMaxPixels || std::int64_t{frame.Width} * frame.Height > kMaxPixels) {
        FailDecoding(kTooLarge);
    }
    if (!CodesFillFrame(file.subspan(source.at), codeSize, std::int64_t{frame.Width} * frame.Height)) {
        FailDecoding(kDamaged);
    }

    std::array<std::uint32_t, 256> colours{};
    for (int i = 0; i < table->ColorCount; ++i) colours[i] = kOpaque | ColourOf(table->Colors[i]);
    if (transparent && *transparent < table->ColorCount) colours[*transparent] &= ~kOpaque;
    engine::cBitmap decoded = NewPicture(width, height);
    const std::span<std::uint32_t> pixels = decoded.Pixels();
    std::ranges::fill(pixels, FillOf(*gif, *table, transparent));
    std::vector<GifPixelType> line(frame.Width);
    // A frame of no pixels has no data to read.
    const int frameRows = frame.Width != 0 ? frame.Height : 0;
    for (const tRows rows : frame.Interlace ? std::span<const tRows>(kInterlaced) : std::span<const tRows>(kInOrder)) {
        for (int y = rows.first; y < frameRows; y += rows.step) {
            Check(DGifGetLine(gif.get(), line.data(), frame.Width));
            // An index past the table would take a colour that the file does not give.
            if (std::ranges::any_of(line, [&](GifPixelType index) { return index >= table->ColorCount; })) {
                FailDecoding(kDamaged);
            }
            const int row = frame.Top + y;
            if (row >= height || frame.Left >= width) continue;
            const int count = std::min(frame.Width, width - frame.Left);
            std::ranges::transform(line.begin(), line.begin() + count, pixels.begin() + row * width + frame.Left,
                                   [&](GifPixelType index) { return colours[index]; });
        }
    }
    Deliver(std::move(decoded), picture);
}

}  // namespace components
