// The formats that Qt reads. Its readers take a file that ends early for a whole one and make up the missing rows, so
// each format is first asked whether its picture is all there.

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {
namespace {

using platform::ByteSpan;

// Walks the segments, which may hold a thumbnail, to the end marker. Each scan on the way costs a pass over the whole
// picture however short it is, so a file with many more than any encoder writes counts as damaged.
bool IsWholeJpeg(ByteSpan file) {
    constexpr std::uint8_t kMarker = 0xFF;
    constexpr std::uint8_t kFirstSegment = 0xC0;
    constexpr std::uint8_t kFirstRestart = 0xD0;
    constexpr std::uint8_t kEndOfImage = 0xD9;
    constexpr std::uint8_t kStartOfScan = 0xDA;
    constexpr std::size_t kMarkerBytes = 2;
    constexpr int kMostScans = 100;
    int scans = 0;
    for (std::size_t at = 0; at + kMarkerBytes <= file.size() && scans <= kMostScans;) {
        const std::uint8_t kind = file[at] == kMarker ? file[at + 1] : 0;
        if (kind == kEndOfImage) return true;
        if (kind == kStartOfScan) ++scans;
        const bool hasLength = kind >= kFirstSegment && kind != kMarker && (kind < kFirstRestart || kind > kEndOfImage);
        if (hasLength && at + kMarkerBytes + sizeof(std::uint16_t) > file.size()) return false;
        at += hasLength ? kMarkerBytes + qFromBigEndian<std::uint16_t>(&file[at + kMarkerBytes]) : 1;
    }
    return false;
}

// Walks the blocks to the end of the first frame.
bool IsWholeGif(ByteSpan file) {
    constexpr std::size_t kScreenFlags = 10;
    constexpr std::size_t kHeaderBytes = 13;
    constexpr std::uint8_t kFrame = ',';
    constexpr std::size_t kFrameFlags = 9;
    constexpr std::size_t kFrameHeaderBytes = 11;  // with the code size
    constexpr std::size_t kExtensionHeaderBytes = 2;
    const auto paletteBytes = [&](std::size_t flagsAt) -> std::size_t {
        return flagsAt < file.size() && (file[flagsAt] & 0x80) ? 6 << (file[flagsAt] & 7) : 0;
    };
    for (std::size_t at = kHeaderBytes + paletteBytes(kScreenFlags); at < file.size(); ++at) {
        const bool isFrame = file[at] == kFrame;
        at += isFrame ? kFrameHeaderBytes + paletteBytes(at + kFrameFlags) : kExtensionHeaderBytes;
        while (at < file.size() && file[at] != 0) at += 1 + file[at];
        if (isFrame) return at < file.size();
    }
    return false;
}

// The header states the file's size.
bool IsWholeBmp(ByteSpan file) {
    constexpr std::size_t kSizeAt = 2;
    return file.size() >= kSizeAt + sizeof(std::uint32_t) &&
           qFromLittleEndian<std::uint32_t>(&file[kSizeAt]) <= file.size();
}

void Decode(const char* format, bool whole, ByteSpan file, engine::IBitmap& picture) {
    if (!whole) FailDecoding("the file is damaged or ends early");
    QByteArray bytes = QByteArray::fromRawData(platform::AsText(file).data(), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    // The format is pinned, so that no other plug-in gets to see the bytes.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) FailDecoding(reader.errorString().toStdString());
    CopyRows(picture, image.width(), image.height(), image.constBits(), image.bytesPerLine());
}

}  // namespace

void DecodePng(ByteSpan file, engine::IBitmap& picture) {
    Decode("png", true, file, picture);  // this reader does notice
}

void DecodeJpeg(ByteSpan file, engine::IBitmap& picture) {
    Decode("jpeg", IsWholeJpeg(file), file, picture);
}

void DecodeGif(ByteSpan file, engine::IBitmap& picture) {
    Decode("gif", IsWholeGif(file), file, picture);
}

void DecodeBmp(ByteSpan file, engine::IBitmap& picture) {
    Decode("bmp", IsWholeBmp(file), file, picture);
}

}  // namespace components
