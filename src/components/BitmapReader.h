#pragma once

#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <platform/Types.h>

namespace components {

// The most pixels that a picture or a frame may have: 128 MiB of them at 32 bits.
inline constexpr std::int64_t kMaxPixels = std::int64_t{32} << 20;

// Each decodes a whole file of one format into `picture`, which it touches only once it has succeeded.
using DecodeFunction = void(platform::ByteSpan file, engine::IBitmap& picture);
DecodeFunction DecodePng, DecodeJpeg, DecodeGif, DecodeBmp, DecodeTga;

class cBitmapReader final : public engine::IBitmapReader {
public:
    explicit cBitmapReader(DecodeFunction& decode) : m_decode(decode) {}

    void Read(engine::IMemoryProvider& source, engine::IBitmap& picture, std::uint32_t flags) override;

private:
    DecodeFunction& m_decode;
};

// A picture of `width` x `height` pixels, not cleared, for a reader to decode into.
engine::cBitmap NewPicture(std::uint32_t width, std::uint32_t height);

// Hands a whole picture to the caller: it becomes `picture` without a copy when that is in plain memory too.
void Deliver(engine::cBitmap&& decoded, engine::IBitmap& picture);

// Makes `picture` a copy of 32-bit rows that lie `stride` bytes apart.
void CopyRows(engine::IBitmap& picture, std::uint32_t width, std::uint32_t height, const std::uint8_t* rows,
              std::ptrdiff_t stride);

}  // namespace components
