#include "manipulators/items/Gauge.h"

#include "framework/Gfx.h"
#include "rulers/RulerDrawing.h"

namespace {

constexpr LONG kPointerGap = 16;
constexpr LONG kTitleHeight = 16;  // with the lines above and below it
constexpr LONG kValueGap = 3;
constexpr LONG kValueHeight = 14;
constexpr LONG kShadowDepth = 5;
constexpr std::uint8_t kPanelAlpha = 0xC0;
constexpr int kCaptionFontHeight = 12;
constexpr int kSmallestFontHeight = 6;

LONG KeptInside(LONG start, LONG length, LONG room) {
    return std::max(std::min(start, room - length), 0);
}

}  // namespace

CGauge::CGauge(engine::IBitmap& target, const platform::Dc& dc, const tLayout& layout, POINT press,
               std::string_view value)
    : m_target(target), m_dc(dc) {
    const RECT panel = MakeRect(layout.panel);
    const RECT valueBox = MakeRect(POINT{0, panel.bottom + kValueGap}, SIZE{panel.right, kValueHeight});
    m_origin = {KeptInside(press.x + kPointerGap, valueBox.right, SizeOf(target).cx),
                KeptInside(press.y - layout.rise, valueBox.bottom, SizeOf(target).cy)};

    Tint(panel, platform::kWhite, kPanelAlpha);
    DrawBox(panel);
    const RECT titleBox{0, 0, panel.right, kTitleHeight};
    Outline(titleBox);
    DrawCaption(titleBox, layout.title);
    DrawBox(valueBox);
    DrawCaption(valueBox, value);
}

void CGauge::Fill(const RECT& rect, COLORREF color) {
    m_dc.FillRect(Placed(rect), color);
}

void CGauge::Tint(const RECT& rect, COLORREF color, std::uint8_t alpha) {
    FillAlphaRect(m_target, Placed(rect), platform::ToPixel(color, alpha));
}

void CGauge::Outline(const RECT& rect) {
    m_dc.FrameRect(Placed(rect), platform::kBlack);
}

void CGauge::Write(const RECT& rect, std::string_view text, int fontHeight, platform::TextLayout layout) {
    m_dc.font = StageFont(fontHeight);
    while (m_dc.font.height > kSmallestFontHeight && m_dc.GetTextExtent(text).cx > rect.Width()) --m_dc.font.height;
    m_dc.DrawText(Placed(rect), text, layout);
}

void CGauge::DrawBox(const RECT& rect) {
    Outline(rect);
    DrawShadow(m_target, Placed(rect), kShadowDepth);
}

void CGauge::DrawCaption(const RECT& box, std::string_view text) {
    const RECT inside = InflateRect(box, -1);
    Fill(inside, platform::kWhite);
    Write(inside, text, kCaptionFontHeight, platform::TextLayout::Centered);
}
