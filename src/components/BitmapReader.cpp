#include "BitmapReader.h"

#include <platform/ScopeExit.h>

#include <cstring>

#include "Failure.h"

namespace components {

void cBitmapReader::Read(engine::IMemoryProvider& source, engine::IBitmap& picture, std::uint32_t) {
    const std::size_t size = source.Size(nullptr);
    if (size == 0) FailDecoding(kDamaged);
    void* view = size <= engine::IBitmap::kMaxBytes ? source.Allocate(0) : nullptr;
    if (!view) FailDecoding(kTooLarge);
    const platform::ScopeExit free([&] { source.Free(view); });
    m_decode({static_cast<const std::uint8_t*>(view), size}, picture);
}

engine::cBitmap NewPicture(std::uint32_t width, std::uint32_t height) {
    return {width, height, engine::IBitmap::kTrueColorBits, true, false};
}

void Deliver(engine::cBitmap&& decoded, engine::IBitmap& picture) {
    if (auto* bitmap = dynamic_cast<engine::cBitmap*>(&picture)) {
        *bitmap = std::move(decoded);
        return;
    }
    CopyRows(picture, decoded.Width(), decoded.Height(), decoded.Bits(),
             static_cast<std::ptrdiff_t>(decoded.Width() * sizeof(std::uint32_t)));
}

void CopyRows(engine::IBitmap& picture, std::uint32_t width, std::uint32_t height, const std::uint8_t* rows,
              std::ptrdiff_t stride) {
    picture.Resize(width, height);
    const std::size_t rowBytes = width * sizeof(std::uint32_t);
    for (std::uint32_t y = 0; y < height; ++y) std::memcpy(picture.Bits() + y * rowBytes, rows + y * stride, rowBytes);
}

}  // namespace components
