// The formats that Qt reads. Its readers take a file that ends early for a whole one and make up the missing rows, so
// each format is first asked whether its picture is all there.

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

// Walks the chunks to the end marker and leaves out the text and the colour profile, which the library would unpack
// or allocate by their declared sizes and which no picture of the stage uses. Null when a chunk runs past the end.
std::optional<QByteArray> WholePngWithoutText(ByteSpan file) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t kFrameBytes = 12;  // length, type and check sum
    constexpr std::uint32_t kMostBytes = 0x7FFFFFFF;
    constexpr std::string_view kLeftOut[] = {"tEXt", "zTXt", "iTXt", "iCCP"};
    if (!platform::AsText(file).starts_with(kSignature)) return std::nullopt;
    QByteArray kept(kSignature.data(), kSignature.size());
    for (std::size_t at = kSignature.size(); at + kFrameBytes <= file.size();) {
        const std::uint32_t length = qFromBigEndian<std::uint32_t>(&file[at]);
        if (length > kMostBytes || length > file.size() - at - kFrameBytes) return std::nullopt;
        const std::string_view chunk = platform::AsText(file.subspan(at, kFrameBytes + length));
        const std::string_view type = chunk.substr(sizeof length, 4);
        if (std::ranges::count(kLeftOut, type) == 0) kept.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
        if (type == "IEND") return kept;
        at += chunk.size();
    }
    return std::nullopt;
}

// Reads little-endian numbers at any offset, as zero past the end, so that a short header fails the later checks.
template <class Number>
Number LittleEndianAt(ByteSpan file, std::size_t at) {
    return at + sizeof(Number) <= file.size() ? qFromLittleEndian<Number>(&file[at]) : 0;
}

// Follows RLE codes from `at` to the end of the picture, which must not come before the end of its last row. A file
// that runs out of codes first is damaged.
bool RleCoversPicture(ByteSpan file, std::size_t at, std::int64_t width, std::int64_t height, bool fourBits) {
    enum : std::uint8_t { kEndOfLine, kEndOfPicture, kDelta };
    std::int64_t x = 0;
    std::int64_t y = 0;
    while (at + 2 <= file.size()) {
        const std::uint8_t count = file[at];
        const std::uint8_t code = file[at + 1];
        at += 2;
        if (count != 0) {
            x += count;
        } else if (code == kEndOfLine) {
            x = 0;
            ++y;
        } else if (code == kEndOfPicture) {
            return y >= height || (y == height - 1 && x >= width);
        } else if (code == kDelta) {
            if (at + 2 > file.size()) return false;
            x += file[at];
            y += file[at + 1];
            at += 2;
        } else {
            const std::size_t bytes = fourBits ? (code + 1) / 2 : code;
            at += (bytes + 1) / 2 * 2;  // a literal run, padded to a word
            x += code;
        }
    }
    return false;
}

// The pixels that the headers call for must lie inside the file. The header's own size field is checked as well, but
// a cut file may carry a size of 0 or of its new length.
bool IsWholeBmp(ByteSpan file) {
    constexpr std::size_t kSizeAt = 2;
    constexpr std::size_t kOffsetAt = 10;
    constexpr std::size_t kInfoAt = 14;
    constexpr std::uint32_t kCoreInfoBytes = 12;   // the old form, with 16-bit sizes and 3-byte colours
    constexpr std::uint32_t kShortInfoBytes = 40;  // the masks of a bit-field picture follow it
    enum : std::uint32_t { kPlain, kRle8, kRle4, kBitFields, kAlphaBitFields = 6 };
    if (file.size() < kInfoAt + sizeof(std::uint32_t) || file[0] != 'B' || file[1] != 'M') return false;
    if (LittleEndianAt<std::uint32_t>(file, kSizeAt) > file.size()) return false;

    const auto infoBytes = LittleEndianAt<std::uint32_t>(file, kInfoAt);
    const bool core = infoBytes == kCoreInfoBytes;
    if (!core && infoBytes < kShortInfoBytes) return false;
    const std::int64_t width =
        core ? LittleEndianAt<std::uint16_t>(file, kInfoAt + 4) : LittleEndianAt<std::int32_t>(file, kInfoAt + 4);
    const std::int64_t height = core ? LittleEndianAt<std::uint16_t>(file, kInfoAt + 6)
                                     : std::abs(std::int64_t{LittleEndianAt<std::int32_t>(file, kInfoAt + 8)});
    const std::uint32_t bits = LittleEndianAt<std::uint16_t>(file, kInfoAt + (core ? 10 : 14));
    const std::uint32_t compression = core ? kPlain : LittleEndianAt<std::uint32_t>(file, kInfoAt + 16);
    const std::uint32_t colorsUsed = core ? 0 : LittleEndianAt<std::uint32_t>(file, kInfoAt + 32);
    if (width <= 0 || height <= 0) return false;

    // The palette and the masks come first, and the pixels are read after them even when the offset says otherwise.
    const std::uint64_t colors = colorsUsed != 0 ? colorsUsed : bits <= 8 ? std::uint64_t{1} << bits : 0;
    const bool masks = infoBytes == kShortInfoBytes && (compression == kBitFields || compression == kAlphaBitFields);
    const std::uint64_t tables =
        kInfoAt + infoBytes + colors * (core ? 3 : 4) + (masks ? 3 * sizeof(std::uint32_t) : 0);
    const std::uint64_t pixelsAt = std::max<std::uint64_t>(tables, LittleEndianAt<std::uint32_t>(file, kOffsetAt));
    if (pixelsAt > file.size()) return false;
    switch (compression) {
        case kPlain:
        case kBitFields:
        case kAlphaBitFields: {
            const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
            return stride != 0 && static_cast<std::uint64_t>(height) <= (file.size() - pixelsAt) / stride;
        }
        case kRle8:
        case kRle4:
            return bits == (compression == kRle8 ? 8U : 4U) &&
                   RleCoversPicture(file, pixelsAt, width, height, bits == 4);
        default: return false;
    }
}

QImage Read(const char* format, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);

    // The format is pinned, so that no other plug-in gets to see the bytes.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    // Qt's own limit counts the bytes of the picture as it is stored, and a picture of one bit or one byte a pixel
    // becomes four bytes a pixel here.
    const QSize size = reader.size();
    if (size.isValid() && std::int64_t{size.width()} * size.height() > kMaxPixels) FailDecoding("it is too large");
    QImage image = reader.read();
    if (image.isNull()) FailDecoding(reader.errorString().toStdString());
    return image;
}

void Decode(const char* format, const QByteArray& bytes, engine::IBitmap& picture) {
    // The reader is gone by now, and with it the copy that a plug-in may keep, so a picture whose depth stays is
    // converted in place and is not held twice before it is copied.
    QImage image = Read(format, bytes);
    image.convertTo(QImage::Format_ARGB32);
    if (image.isNull()) FailDecoding("it is too large");
    CopyRows(picture, image.width(), image.height(), image.constBits(), image.bytesPerLine());
}

void Decode(const char* format, bool whole, ByteSpan file, engine::IBitmap& picture) {
    if (!whole) FailDecoding(kDamaged);
    Decode(format, QByteArray::fromRawData(platform::AsText(file).data(), static_cast<qsizetype>(file.size())),
           picture);
}

}  // namespace

void DecodePng(ByteSpan file, engine::IBitmap& picture) {
    const auto kept = WholePngWithoutText(file);
    if (!kept) FailDecoding(kDamaged);
    Decode("png", *kept, picture);
}

void DecodeBmp(ByteSpan file, engine::IBitmap& picture) {
    Decode("bmp", IsWholeBmp(file), file, picture);
}

}  // namespace components
