// The formats that Qt reads. Its readers take a file that ends early for a whole one and make up the missing rows, so
// each format is first asked whether its picture is all there.

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "BitFieldBmp.h"
#include "BitmapReader.h"
#include "Failure.h"
#include "RleBmp.h"

namespace components {
namespace {

using platform::ByteSpan;

// Reads little-endian numbers at any offset, as zero past the end, so that a short header fails the later checks.
template <class Number>
Number LittleEndianAt(ByteSpan file, std::size_t at) {
    return at + sizeof(Number) <= file.size() ? qFromLittleEndian<Number>(&file[at]) : 0;
}

enum : std::uint32_t { kPlain, kRle8, kRle4, kBitFields, kAlphaBitFields = 6 };

// What the headers of a BMP say of its pixels.
struct BmpLayout {
    std::uint32_t infoBytes = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, whichever way they run
    bool topDown = false;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kPlain;
    std::uint64_t colors = 0;  // entries of the palette
    bool core = false;         // the old form, with 16-bit sizes and 3-byte colours
    std::uint64_t pixelsAt = 0;
};

constexpr std::size_t kBmpInfoAt = 14;

// Null unless the header is there and its pixels begin inside the file. The header's own size field is checked as
// well, but a cut file may carry a size of 0 or of its new length.
std::optional<BmpLayout> LayoutOfBmp(ByteSpan file) {
    constexpr std::size_t kSizeAt = 2;
    constexpr std::size_t kOffsetAt = 10;
    constexpr std::size_t kInfoAt = kBmpInfoAt;
    constexpr std::uint32_t kCoreInfoBytes = 12;
    constexpr std::uint32_t kShortInfoBytes = 40;
    // The masks of a bit-field picture follow these headers; the longer ones hold their own.
    constexpr std::uint32_t kInfoWithoutMasks[] = {kShortInfoBytes, 64};
    if (file.size() < kInfoAt + sizeof(std::uint32_t) || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    if (LittleEndianAt<std::uint32_t>(file, kSizeAt) > file.size()) return std::nullopt;

    BmpLayout bmp;
    bmp.infoBytes = LittleEndianAt<std::uint32_t>(file, kInfoAt);
    bmp.core = bmp.infoBytes == kCoreInfoBytes;
    if (!bmp.core && bmp.infoBytes < kShortInfoBytes) return std::nullopt;
    const std::int32_t height =
        bmp.core ? LittleEndianAt<std::uint16_t>(file, kInfoAt + 6) : LittleEndianAt<std::int32_t>(file, kInfoAt + 8);
    bmp.width =
        bmp.core ? LittleEndianAt<std::uint16_t>(file, kInfoAt + 4) : LittleEndianAt<std::int32_t>(file, kInfoAt + 4);
    bmp.height = std::abs(std::int64_t{height});
    bmp.topDown = height < 0;
    bmp.planes = LittleEndianAt<std::uint16_t>(file, kInfoAt + (bmp.core ? 8 : 12));
    bmp.bits = LittleEndianAt<std::uint16_t>(file, kInfoAt + (bmp.core ? 10 : 14));
    bmp.compression = bmp.core ? kPlain : LittleEndianAt<std::uint32_t>(file, kInfoAt + 16);
    const std::uint32_t colorsUsed = bmp.core ? 0 : LittleEndianAt<std::uint32_t>(file, kInfoAt + 32);
    if (bmp.width <= 0 || bmp.height <= 0) return std::nullopt;

    // The palette and the masks come first, and the pixels are read after them even when the offset says otherwise.
    // The old form has no count of colours, and its palette is as long as the offset leaves room for, up to a colour
    // for every index.
    bmp.colors = colorsUsed != 0 ? colorsUsed : bmp.bits <= 8 ? std::uint64_t{1} << bmp.bits : 0;
    const std::uint32_t offset = LittleEndianAt<std::uint32_t>(file, kOffsetAt);
    constexpr std::uint32_t kCoreEntryBytes = 3;
    if (bmp.core && offset >= kInfoAt + kCoreInfoBytes) {
        bmp.colors = std::min<std::uint64_t>(bmp.colors, (offset - kInfoAt - kCoreInfoBytes) / kCoreEntryBytes);
    }
    const bool masks = std::ranges::count(kInfoWithoutMasks, bmp.infoBytes) != 0 &&
                       (bmp.compression == kBitFields || bmp.compression == kAlphaBitFields);
    const std::uint64_t tables = kInfoAt + bmp.infoBytes + bmp.colors * (bmp.core ? kCoreEntryBytes : 4) +
                                 (masks ? 3 * sizeof(std::uint32_t) : 0);
    bmp.pixelsAt = std::max<std::uint64_t>(tables, offset);
    if (bmp.pixelsAt > file.size()) return std::nullopt;
    return bmp;
}

// Every row that the header calls for lies in the file.
bool HoldsEveryRow(ByteSpan file, const BmpLayout& bmp) {
    switch (bmp.compression) {
        case kPlain:
        case kBitFields:
        case kAlphaBitFields: {
            const std::uint64_t stride = (static_cast<std::uint64_t>(bmp.width) * bmp.bits + 31) / 32 * 4;
            return stride != 0 && static_cast<std::uint64_t>(bmp.height) <= (file.size() - bmp.pixelsAt) / stride;
        }
        default: return false;
    }
}

// Puts the colours of an indexed picture into a picture of our own. `entries` is the length of the file's own palette:
// Qt gives an index past it a colour that the file does not hold (transparent black, white in a picture of one bit, or
// one that it read from past the end of a short palette), so such an index is damage.
engine::cBitmap ColoursOf(const QImage& image, std::uint64_t entries) {
    const int colours = static_cast<int>(std::min<std::uint64_t>(image.colorCount(), entries));
    const QImage::Format format = image.format();
    engine::cBitmap decoded = NewPicture(image.width(), image.height());
    std::uint32_t* pixel = decoded.Pixels().data();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int index = format == QImage::Format_Indexed8 ? row[x]
                              : format == QImage::Format_Mono   ? row[x / 8] >> (7 - x % 8) & 1
                                                                : row[x / 8] >> (x % 8) & 1;
            if (index >= colours) FailDecoding(kDamaged);
            *pixel++ = image.color(index);
        }
    }
    return decoded;
}

// A picture of 24 or 32 bits a pixel is read straight into the picture's own pixels, whose layout Qt's formats of 32
// bits share, and an indexed one as one byte or bit a pixel. Only another format is converted and copied.
void Decode(const char* format, QByteArray bytes, std::uint64_t entries, engine::IBitmap& picture) {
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
    if (size.isValid() && std::int64_t{size.width()} * size.height() > kMaxPixels) FailDecoding(kTooLarge);
    const QImage::Format stored = reader.imageFormat();
    const bool direct = !size.isEmpty() && (stored == QImage::Format_RGB32 || stored == QImage::Format_ARGB32);
    engine::cBitmap decoded;
    QImage image;
    if (direct) {
        decoded = NewPicture(size.width(), size.height());
        image = QImage(decoded.Bits(), size.width(), size.height(), size.width() * 4, stored);
    }
    if (!reader.read(&image)) FailDecoding(kDamaged);
    const bool inPlace = direct && image.constBits() == decoded.Bits();
    if (inPlace) {
        image = QImage();
        // Qt's colours without alpha are opaque by definition.
        if (stored == QImage::Format_RGB32) {
            for (std::uint32_t& pixel : decoded.Pixels()) pixel |= 0xFF000000;
        }
        return Deliver(std::move(decoded), picture);
    }
    decoded = engine::cBitmap();
    // The bytes, which may be a copy of the file with a whole palette, are let go before the picture is made.
    reader.setDevice(nullptr);
    buffer.close();
    buffer.setData(QByteArray());
    bytes = QByteArray();
    if (image.colorCount() != 0 || image.format() == QImage::Format_Indexed8) {
        return Deliver(ColoursOf(image, entries), picture);
    }
    // The reader is gone by now, and with it the copy that a plug-in may keep, so a picture whose depth stays is
    // converted in place and is not held twice before it is copied.
    image.convertTo(QImage::Format_ARGB32);
    if (image.isNull()) FailDecoding(kTooLarge);
    CopyRows(picture, image.width(), image.height(), image.constBits(), image.bytesPerLine());
}

// Qt reads a palette of a colour for every index under the old form of header and the pixels right after it, and
// refuses a picture of one bit with one colour, so a short palette is given the colours that it lacks, as black. Their
// indexes are refused all the same.
bool HasShortPalette(const BmpLayout& bmp) {
    return bmp.bits <= 8 && bmp.colors < std::uint64_t{1} << bmp.bits;
}

QByteArray WithWholePalette(ByteSpan file, const BmpLayout& bmp) {
    constexpr std::size_t kSizeAt = 2;
    constexpr std::size_t kOffsetAt = 10;
    constexpr std::size_t kColorsUsedAt = kBmpInfoAt + 32;
    const std::size_t kEntryBytes = bmp.core ? 3 : 4;
    const std::size_t paletteAt = kBmpInfoAt + bmp.infoBytes;
    const std::size_t pixelsAt = paletteAt + (std::size_t{1} << bmp.bits) * kEntryBytes;
    QByteArray whole(static_cast<qsizetype>(pixelsAt + (file.size() - bmp.pixelsAt)), '\0');
    const auto bytes = reinterpret_cast<std::uint8_t*>(whole.data());
    std::copy_n(file.begin(), paletteAt + bmp.colors * kEntryBytes, bytes);
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(bmp.pixelsAt), file.end(), bytes + pixelsAt);
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(whole.size()), bytes + kSizeAt);
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(pixelsAt), bytes + kOffsetAt);
    if (!bmp.core) qToLittleEndian<std::uint32_t>(0, bytes + kColorsUsedAt);
    return whole;
}

void Decode(const char* format, bool whole, ByteSpan file, std::uint64_t entries, engine::IBitmap& picture) {
    if (!whole) FailDecoding(kDamaged);
    Decode(format, QByteArray::fromRawData(platform::AsText(file).data(), static_cast<qsizetype>(file.size())), entries,
           picture);
}

// Not through Qt, which leaves the pixels that the codes skip as it found them. The headers are held to what Qt took
// for these files, so that the same files are read.
void DecodeRleBmp(ByteSpan file, const BmpLayout& bmp, engine::IBitmap& picture) {
    constexpr std::uint32_t kInfoForms[] = {40, 64, 108, 124};
    constexpr std::uint64_t kMostColors = 256;
    constexpr std::size_t kEntryBytes = 4;
    const bool fourBits = bmp.compression == kRle4;
    if (bmp.bits != (fourBits ? 4U : 8U) || bmp.planes != 1 || std::ranges::count(kInfoForms, bmp.infoBytes) == 0 ||
        bmp.colors > kMostColors) {
        FailDecoding(kDamaged);
    }
    if (bmp.width * bmp.height > kMaxPixels) FailDecoding(kTooLarge);
    RlePicture rle{file.subspan(bmp.pixelsAt),
                   static_cast<std::uint32_t>(bmp.width),
                   static_cast<std::uint32_t>(bmp.height),
                   bmp.topDown,
                   fourBits,
                   {}};
    for (std::size_t at = kBmpInfoAt + bmp.infoBytes; rle.palette.size() < bmp.colors; at += kEntryBytes) {
        rle.palette.push_back(qRgb(file[at + 2], file[at + 1], file[at]));
    }
    if (!RleCodesReachLastRow(rle)) FailDecoding(kDamaged);
    engine::cBitmap decoded = NewPicture(rle.width, rle.height);
    if (!DecodeRle(rle, decoded.Pixels())) FailDecoding(kDamaged);
    Deliver(std::move(decoded), picture);
}

// Not through Qt either, which widens a channel by a shift alone. Only the shapes that Qt read go this way, under the
// headers that it knows: 16 bits a pixel, plain or in bit fields, and 32 in bit fields. A plain picture of 16 bits has
// five bits a channel, under the old form of header too; the masks of bit fields follow the two short headers and lie
// inside the longer ones, which also give the alpha.
bool HasBitFields(const BmpLayout& bmp) {
    constexpr std::uint32_t kInfoForms[] = {40, 64, 108, 124};
    const bool fields = bmp.compression == kBitFields;
    return (bmp.core || std::ranges::count(kInfoForms, bmp.infoBytes) != 0) && bmp.planes == 1 &&
           ((bmp.bits == 16 && (fields || bmp.compression == kPlain)) || (bmp.bits == 32 && fields));
}

void DecodeBitFieldBmp(ByteSpan file, const BmpLayout& bmp, engine::IBitmap& picture) {
    constexpr std::array<std::uint32_t, 4> kFiveBits = {0x7C00, 0x3E0, 0x1F, 0};
    constexpr std::uint32_t kMasksInInfoAt = 40;
    constexpr std::uint32_t kInfoWithAlpha = 108;
    if (!HoldsEveryRow(file, bmp)) FailDecoding(kDamaged);
    if (bmp.width * bmp.height > kMaxPixels) FailDecoding(kTooLarge);
    BitFieldPicture fields{file.subspan(bmp.pixelsAt),
                           static_cast<std::uint32_t>(bmp.width),
                           static_cast<std::uint32_t>(bmp.height),
                           bmp.topDown,
                           bmp.bits,
                           kFiveBits};
    if (bmp.compression == kBitFields) {
        const bool inside = bmp.infoBytes >= kInfoWithAlpha;
        const std::size_t at = kBmpInfoAt + (inside ? kMasksInInfoAt : bmp.infoBytes);
        for (std::size_t i = 0; i < fields.masks.size(); ++i) {
            fields.masks[i] = i < 3 || inside ? LittleEndianAt<std::uint32_t>(file, at + i * sizeof(std::uint32_t)) : 0;
        }
    }
    engine::cBitmap decoded = NewPicture(fields.width, fields.height);
    DecodeBitFields(fields, decoded.Pixels());
    Deliver(std::move(decoded), picture);
}

}  // namespace

void DecodeBmp(ByteSpan file, engine::IBitmap& picture) {
    const auto bmp = LayoutOfBmp(file);
    if (!bmp) FailDecoding(kDamaged);
    if (bmp->compression == kRle8 || bmp->compression == kRle4) {
        DecodeRleBmp(file, *bmp, picture);
    } else if (HasBitFields(*bmp)) {
        DecodeBitFieldBmp(file, *bmp, picture);
    } else if (HasShortPalette(*bmp)) {
        if (!HoldsEveryRow(file, *bmp)) FailDecoding(kDamaged);
        Decode("bmp", WithWholePalette(file, *bmp), bmp->colors, picture);
    } else {
        Decode("bmp", HoldsEveryRow(file, *bmp), file, bmp->colors, picture);
    }
}

}  // namespace components
