#include "framework/Gfx.h"

#include <Mordane/Exception.h>

using platform::Pixel;

platform::Font GfxCreateFont(std::string face, int height, bool vertical) {
    constexpr int kLightWeight = 300;
    return {std::move(face), height, kLightWeight, vertical};
}

SIZE SizeOf(const engine::IBitmap& bitmap) {
    return {platform::Saturate(bitmap.Width()), platform::Saturate(bitmap.Height())};
}

platform::PixelSpan PixelsOf(engine::IBitmap& bitmap) {
    const auto pixels = bitmap.Pixels();
    return pixels.empty() ? platform::PixelSpan{} : platform::PixelSpan{pixels.data(), SizeOf(bitmap)};
}

bool ResizeBitmap(engine::IBitmap& bitmap, SIZE size) {
    if (size == SizeOf(bitmap)) return false;
    if (size.cx < 0 || size.cy < 0) WmxThrow(E_OUTOFMEMORY);
    try {
        bitmap.Resize(static_cast<std::uint32_t>(size.cx), static_cast<std::uint32_t>(size.cy));
    } catch (const std::bad_alloc&) {
        WmxThrow(E_OUTOFMEMORY);
    }
    return true;
}

// Each byte becomes (old x (255 - alpha) + colour x alpha) / 256. That sum fits 16 bits, so one multiplication serves
// two bytes of a pixel.
void FillAlphaRect(engine::IBitmap& bitmap, const RECT& rect, Pixel color) {
    constexpr Pixel kEvenBytes = 0x00FF00FF;
    const Pixel alpha = color >> 24;
    if (alpha == 0 || alpha == 255) return;
    const Pixel kept = 255 - alpha;
    const Pixel addedToEven = (color & kEvenBytes) * alpha;
    const Pixel addedToOdd = (color >> 8 & kEvenBytes) * alpha;

    const platform::PixelSpan target = PixelsOf(bitmap);
    const RECT area = IntersectRect(rect, target.Bounds());
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        std::for_each(target.Row(y) + area.left, target.Row(y) + area.right, [&](Pixel& pixel) {
            const Pixel even = (pixel & kEvenBytes) * kept + addedToEven;
            const Pixel odd = (pixel >> 8 & kEvenBytes) * kept + addedToOdd;
            pixel = (even >> 8 & kEvenBytes) | (odd & ~kEvenBytes);
        });
    }
}
