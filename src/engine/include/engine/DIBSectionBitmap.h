#pragma once

#include <engine/Bitmap.h>
#include <platform/Dc.h>

#include <cstdint>
#include <span>

namespace engine {

// A bitmap that can also be drawn on, and from, with a drawing context.
class cDIBSectionBitmap final : public cBitmap {
public:
    using cBitmap::cBitmap;

    // A fresh context over the pixels, good until they are freed. It draws nothing unless the bitmap is selected
    // and has 32-bit pixels.
    platform::Dc GetDC();
    // The pixels as a context takes them for a source; empty unless they have 32 bits.
    platform::PixelSpan GetHBITMAP();

    void UnselectBitmap() { m_selected = false; }
    void SelectBitmap() { m_selected = true; }

    // Black and white for a bitmap of one bit per pixel; empty for any other.
    std::span<const std::uint32_t> ColorTable() const;

private:
    bool m_selected = true;
};

}  // namespace engine
