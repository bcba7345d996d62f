#include "text/ZEMLWndCls.h"

#include <Ondrix/TextViewMessages.h>

using platform::Bar;

template <Bar kBar>
void CZEMLWndCls::OnScroll(WPARAM request) {
    if (m_scroller.Scroll(kBar, platform::ScrollRequestFromParam(request), platform::ThumbFromParam(request))) Redraw();
}

template <void (CZEMLGfxManager::*kSet)(COLORREF)>
bool CZEMLWndCls::OnSetColor(Unused, COLORREF color) {
    (m_gfx.*kSet)(color);
    return Redraw();
}

const tMessageMap& CZEMLWndCls::GetMessageMap() const {
    using Self = CZEMLWndCls;
    static constexpr tMessageMapEntry kEntries[] = {
        On<&Self::OnCreate>(WM_CREATE),
        On<&Self::OnSize>(WM_SIZE),
        On<&Self::OnScroll<Bar::Horizontal>>(WM_HSCROLL),
        On<&Self::OnScroll<Bar::Vertical>>(WM_VSCROLL),
        On<&Self::OnKeyDown>(WM_KEYDOWN),
        On<&Self::OnLButtonDown>(WM_LBUTTONDOWN),
        On<&Self::OnSetText>(WM_SETTEXT),
        On<&Self::OnSetColor<&CZEMLGfxManager::SetWndBgColor>>(ZVM_SETWNDBGCOLOR),
        On<&Self::OnSetColor<&CZEMLGfxManager::SetTxtBgColor>>(ZVM_SETTXTBGCOLOR),
        On<&Self::OnSetColor<&CZEMLGfxManager::SetTxtColor>>(ZVM_SETTXTCOLOR),
        On<&Self::OnSetFont>(ZVM_SETFONT),
        On<&Self::OnSelectLine>(ZVM_SELECTLINE),
    };
    static constexpr tMessageMap kMap{&CWinProc::s_MessageMap, kEntries};
    return kMap;
}

void CZEMLWndCls::SetScrollBars(bool vertical, bool horizontal) {
    platform::SetScrollBars(m_hWnd, m_scroller.GetScrollInfo(Bar::Horizontal, horizontal),
                            m_scroller.GetScrollInfo(Bar::Vertical, vertical));
}

// The window's surface is itself off the screen, so nothing half drawn is ever seen.
void CZEMLWndCls::OnPaint(platform::Dc& dc) {
    m_scroller.Draw(dc);
    m_caret.Draw();
}

bool CZEMLWndCls::Redraw() {
    platform::RedrawWindow(m_hWnd);
    return true;
}

bool CZEMLWndCls::OnSetText(Unused, const char* text) {
    if (!text) return false;
    m_selector.ReadBuffer(text);
    return Redraw();
}

bool CZEMLWndCls::OnSetFont(Unused, const platform::Font* font) {
    if (!font) return false;
    m_gfx.SetFont(*font);
    return Redraw();
}

bool CZEMLWndCls::OnSelectLine(std::size_t line) {
    const tCharPos end = m_selector.Clamped({line, SIZE_MAX});
    m_selector.Select({end.line, 0}, end);
    const LONG middle = m_scroller.GetScrollInfo(Bar::Vertical, true).page / 2;
    m_scroller.Scroll(Bar::Vertical, platform::ScrollRequest::ThumbPosition,
                      platform::Saturate(static_cast<std::int64_t>(end.line) - middle));
    return Redraw();
}
