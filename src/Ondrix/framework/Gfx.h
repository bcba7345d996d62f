#pragma once

#include <engine/Bitmap.h>
#include <engine/Types.h>
#include <platform/Dc.h>

#include <string>

// The library's light type; a vertical font runs from top to bottom.
platform::Font GfxCreateFont(std::string face, int height, bool vertical);

SIZE SizeOf(const engine::IBitmap& bitmap);
platform::PixelSpan PixelsOf(engine::IBitmap& bitmap);

// Makes the bitmap 32 bits deep and of that size, with pixels of any value; false when it was so already. A negative or
// huge size raises E_OUTOFMEMORY and leaves it as it was.
bool ResizeBitmap(engine::IBitmap& bitmap, SIZE size);

// Shades the rectangle with a translucent colour (see platform::ToPixel). An alpha of 0 or 255 changes nothing.
void FillAlphaRect(engine::IBitmap& bitmap, const RECT& rect, platform::Pixel color);

// A mirrored rectangle has a negative width or height.
inline engine::tRect ToEngineRect(const RECT& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}
