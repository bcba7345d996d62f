#include "scene/SceneWndCls.h"

#include "framework/Gfx.h"

using platform::Bar;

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
    const auto record = [this](Bar bar, bool shown) {
        platform::ScrollBar info = m_scroller.GetScrollInfo(bar);
        info.shown = shown;
        return info;
    };
    platform::SetScrollBars(m_hWnd, record(Bar::Horizontal, horizontal), record(Bar::Vertical, vertical));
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

void CSceneWndCls::OnKillFocus() {
    OnSetItemFocus(ItemHandle::None);
}
