#include <engine/DIBSectionBitmap.h>

namespace engine {

platform::Dc cDIBSectionBitmap::GetDC() {
    return platform::Dc(m_selected ? GetHBITMAP() : platform::PixelSpan{});
}

platform::PixelSpan cDIBSectionBitmap::GetHBITMAP() {
    if (Pixels().empty()) return {};
    return {Pixels().data(), {static_cast<std::int32_t>(Width()), static_cast<std::int32_t>(Height())}};
}

std::span<const std::uint32_t> cDIBSectionBitmap::ColorTable() const {
    static constexpr COLORREF kMonochrome[] = {platform::kBlack, platform::kWhite};
    if (BitsPerPixel() != 1) return {};
    return kMonochrome;
}

}  // namespace engine
