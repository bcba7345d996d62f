#include "text/ZEMLScroller.h"

using platform::Bar;
using platform::ScrollRequest;

namespace {

constexpr LONG kPixelsPerStep = 5;

// The range reaches one past the text, so that a last line that is cut can be scrolled into view.
void Fit(tScrollAxis& axis, std::int64_t textLength, LONG page) {
    axis.contentLength = platform::SaturatedSum(textLength, 1);
    axis.clientLength = page;
    axis.position = axis.Scrolls() ? axis.Clamped(axis.position) : 0;
}

LONG PositionAfter(const tScrollAxis& axis, ScrollRequest request, LONG thumb, LONG step) {
    if (request == ScrollRequest::LineBackward) return axis.Clamped(std::int64_t{axis.position} - step);
    if (request == ScrollRequest::LineForward) return axis.Clamped(std::int64_t{axis.position} + step);
    return axis.PositionAfter(request, thumb);
}

}  // namespace

void CZEMLScroller::OnSiteChanged() {
    m_window = &SiteAs<IZEMLWindow>();
    m_text = &Service<IZEMLSelector>();
    m_gfx = &Service<IZEMLGfxManager>();
    Connect<IZEMLTextChangeSink>(*m_text);
}

void CZEMLScroller::OnWindowSizeChanged() {
    const SIZE client = platform::GetClientRect(m_window->GetWindow()).Size();
    Fit(m_pixels, m_text->GetTextWidth(), client.cx);
    Fit(m_lines, static_cast<std::int64_t>(m_text->GetLineCount()), client.cy / m_gfx->GetLineHeight());
    m_window->SetScrollBars(m_lines.Scrolls(), m_pixels.Scrolls());
}

bool CZEMLScroller::Scroll(Bar bar, ScrollRequest request, LONG thumb) {
    tScrollAxis& axis = bar == Bar::Horizontal ? m_pixels : m_lines;
    const LONG position = PositionAfter(axis, request, thumb, bar == Bar::Horizontal ? kPixelsPerStep : 1);
    if (!axis.Scrolls() || position == axis.position) return false;
    axis.position = position;
    platform::SetScrollPos(m_window->GetWindow(), bar, position);
    return true;
}

platform::ScrollBar CZEMLScroller::GetScrollInfo(Bar bar, bool shown) const {
    return (bar == Bar::Horizontal ? m_pixels : m_lines).ToScrollBar(shown);
}

POINT CZEMLScroller::Origin() const {
    return {m_pixels.position, platform::Saturate(std::int64_t{m_lines.position} * m_gfx->GetLineHeight())};
}

void CZEMLScroller::Draw(platform::Dc& dc) const {
    dc.FillRect(dc.ClipRect(), m_gfx->GetWndBgColor());
    m_text->Draw(dc, static_cast<std::size_t>(m_lines.position), static_cast<std::size_t>(m_lines.Page()) + 1,
                 m_pixels.position);
}
