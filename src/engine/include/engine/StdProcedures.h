#pragma once

#include <engine/Types.h>

#include <cstddef>
#include <cstdint>

namespace engine {

class IBitmap;
class cQuadRegion;

// The engine's pixel operations: object (0, 4). Stateless and safe between threads. Drawing takes 32-bit bitmaps,
// clips to the destination, and does nothing when a size is empty.
class IStdProcedures : public IEngineObject {
public:
    virtual void Copy(void* destination, const void* source, std::size_t bytes) = 0;
    virtual void Clear(void* destination, std::size_t bytes) = 0;

    // Makes `destination` a 32-bit copy of `source`, with its size and alpha.
    virtual void Convert(IBitmap& destination, const IBitmap& source) = 0;

    // Draws `source` with its top-left corner at (x, y); `alpha` scales its own alpha.
    virtual void Blend(IBitmap& destination, std::int32_t x, std::int32_t y, const IBitmap& source,
                       std::uint8_t alpha) = 0;

    // Copies `from` into `to` as opaque pixels: the nearest when growing, the average when shrinking. A negative
    // width or height of `to` extends it to the left of or above its corner and mirrors the picture.
    virtual void Stretch(IBitmap& destination, const tRect& to, const IBitmap& source, const tRect& from) = 0;

    // Blends the region's source rectangle into its upright, possibly mirrored, destination; nearest pixels.
    virtual void BlendRegion(IBitmap& destination, const IBitmap& source, const cQuadRegion& region,
                             std::uint8_t alpha) = 0;
};

}  // namespace engine
