#include "scene/SceneWndCls.h"

#include "framework/Gfx.h"

using platform::Bar;

namespace {

bool IsScrollBar(LRESULT part) {
    return part == HTHSCROLL || part == HTVSCROLL;
}

}  // namespace

CSceneWndCls::CSceneWndCls(HWND window) : TImplements(window) {
    AddService(IID_ISceneWindow, *this);
}

LRESULT CSceneWndCls::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Others on this thread, such as the picture dialog, have engines of their own.
    m_engine->MakeCurrent();
    return CWinProc::WinProc(message, wParam, lParam);
}

void CSceneWndCls::Update() {
    if (m_redrawLock == 0) platform::RedrawWindow(m_hWnd);
}

void CSceneWndCls::UpdateNc() {
    if (m_redrawLock == 0) platform::SendMessage(m_hWnd, WM_NCPAINT);
}

void CSceneWndCls::UpdateAll() {
    Update();
    UpdateNc();
}

void CSceneWndCls::NegotiateClientSpace() {
    platform::ApplyFrameChange(m_hWnd);
    m_scroller.OnWindowSizeChanged();
    UpdateAll();
}

void CSceneWndCls::SetScrollBar(bool horizontal, bool vertical) {
    platform::SetScrollBars(m_hWnd, m_scroller.GetScrollInfo(Bar::Horizontal, horizontal),
                            m_scroller.GetScrollInfo(Bar::Vertical, vertical));
}

void CSceneWndCls::OnTimerBackground() {
    m_engine->MakeCurrent();
    m_selector.OnTimerBackground();
}

void CSceneWndCls::OnPaint(platform::Dc& dc) {
    m_bitmap.Draw();
    const RECT client = platform::GetClientRect(m_hWnd);
    ResizeBitmap(m_canvas, client.Size());
    platform::Dc canvasDc = m_canvas.GetDC();
    m_scroller.DrawClientArea(canvasDc, client);
    m_manipulators.Draw(m_canvas, canvasDc);
    m_guides.Draw(m_canvas, canvasDc);
    dc.BitBlt({}, PixelsOf(m_canvas));
}

void CSceneWndCls::OnSize() {
    m_scroller.OnWindowSizeChanged();
}

void CSceneWndCls::OnScroll(Bar bar, WPARAM request) {
    const platform::ScrollBar before = platform::GetScrollBar(m_hWnd, bar);
    const LONG position =
        m_scroller.CalcPosOnScroll(bar, platform::ScrollRequestFromParam(request), platform::ThumbFromParam(request));
    if (!before.shown || position == before.pos) return;
    platform::SetScrollPos(m_hWnd, bar, position);
    m_scroller.SetPos(bar, position);
    UpdateAll();
}

LRESULT CSceneWndCls::OnNcCalcSize(Unused, RECT* area) {
    area->left += m_rulers.GetWidth();
    area->top += m_rulers.GetHeight();
    return platform::DefWindowProc(m_hWnd, WM_NCCALCSIZE, 0, platform::ToParam(area));
}

LRESULT CSceneWndCls::OnNcPaint() {
    m_rulers.Draw();
    return platform::DefWindowProc(m_hWnd, WM_NCPAINT, 0, 0);
}

void CSceneWndCls::OnActivate(WPARAM state) {
    if (state == WA_INACTIVE) return;
    m_modes.ResetEphemereMode();
    UpdateAll();
}

// An open menu takes the keys without taking the focus, and may have seen a mode key's release.
void CSceneWndCls::OnSetFocus() {
    if (m_modes.UpdateEphemereMode()) OnModeKey();
}

// A mode key that is held now will be released elsewhere.
void CSceneWndCls::OnKillFocus() {
    m_modes.ResetEphemereMode();
    OnSetItemFocus(ItemHandle::None);
}

// --- The user's input ---

void CSceneWndCls::OnKeyDown(UINT key) {
    if (m_modes.OnKeyDown(key)) OnModeKey();
}

void CSceneWndCls::OnKeyUp(UINT key) {
    if (m_modes.OnKeyUp(key)) OnModeKey();
}

void CSceneWndCls::OnModeKey() {
    UpdateCursor();
    UpdateAll();
}

void CSceneWndCls::UpdateCursor() {
    const POINT point = platform::GetCursorPos(m_hWnd);
    if (PtInRect(platform::GetClientRect(m_hWnd), point)) m_manipulators.SetCursor(platform::GetModifierFlags(), point);
}

void CSceneWndCls::OnMouseMove(UINT flags, LPARAM point) {
    m_manipulators.SetCursor(flags, platform::PointFromParam(point));
    m_manipulators.OnMouseMove(flags, platform::PointFromParam(point));
}

void CSceneWndCls::RouteButton(MouseHandler handler, UINT flags, POINT point) {
    m_manipulators.Offer(handler, flags, point);
    // A drag's cursor must not outlast it, though the pointer rests.
    UpdateCursor();
}

void CSceneWndCls::OnNcMouseMove(LRESULT part, LPARAM point) {
    if (IsScrollBar(part)) return;
    m_manipulators.SetNcCursor(platform::GetModifierFlags(), platform::PointFromParam(point));
    m_manipulators.OnNcMouseMove(platform::GetModifierFlags(), platform::PointFromParam(point));
}

void CSceneWndCls::RouteNcButton(MouseHandler handler, LRESULT part, POINT point) {
    if (!IsScrollBar(part)) m_manipulators.OfferNc(handler, platform::GetModifierFlags(), point);
}
