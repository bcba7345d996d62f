#include "scene/SceneScroller.h"

#include <platform/Desktop.h>

#include <cmath>

#include "framework/Gfx.h"
#include "scene/SceneEngine.h"

using platform::Bar;
using platform::ScrollRequest;

namespace {

constexpr LONG kScrollStep = 10;

// A direction that does not scroll stays where it is.
LONG Moved(const tScrollAxis& axis, LONG delta) {
    return axis.Scrolls() ? axis.Clamped(std::int64_t{axis.position} + delta) : axis.position;
}

LONG Paged(const tScrollAxis& axis, ScrollRequest request) {
    return axis.Scrolls() ? axis.PositionAfter(request) : axis.position;
}

void FillAround(platform::Dc& dc, const RECT& outer, const RECT& hole, COLORREF color) {
    dc.FillRect({outer.left, outer.top, outer.right, hole.top}, color);
    dc.FillRect({outer.left, hole.bottom, outer.right, outer.bottom}, color);
    dc.FillRect({outer.left, hole.top, hole.left, hole.bottom}, color);
    dc.FillRect({hole.right, hole.top, outer.right, hole.bottom}, color);
}

}  // namespace

void CSceneScroller::OnSiteChanged() {
    m_window = &Service<ISceneWindow>();
    m_bitmap = &Service<ISceneBitmap>();
    Connect<ISizeChangeSink>(*m_bitmap);
    ReadSceneSize();
}

void CSceneScroller::OnSiteRemoving() noexcept {
    m_sizeChange.Close(AsUnknown());
    m_zoomChange.Close(AsUnknown());
    m_scrollChange.Close(AsUnknown());
    m_window = nullptr;
    m_bitmap = nullptr;
}

void CSceneScroller::ReadSceneSize() {
    m_horizontal.contentLength = m_bitmap->GetWidth();
    m_vertical.contentLength = m_bitmap->GetHeight();
}

void CSceneScroller::OnBitmapSizeChanged() {
    ReadSceneSize();
    m_window->NegotiateClientSpace();
}

// A bar takes room that may call for the other bar. Starting from no bars and only ever adding one, the third pass
// finds nothing new, and the outcome does not depend on which bars were there before.
void CSceneScroller::SettleClientSize() {
    constexpr int kPasses = 3;
    const HWND window = m_window->GetWindow();
    const RECT whole = MakeRect(platform::GetWindowRect(window).Size());
    const POINT room = whole.BottomRight() - platform::GetClientArea(window).TopLeft();
    const int thickness = platform::GetDesktop().ScrollBarThickness();

    bool horizontalBar = false;
    bool verticalBar = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        m_horizontal.clientLength = std::max(room.x - (verticalBar ? thickness : 0), 0);
        m_vertical.clientLength = std::max(room.y - (horizontalBar ? thickness : 0), 0);
        horizontalBar = m_horizontal.Scrolls();
        verticalBar = m_vertical.Scrolls();
    }
    for (tScrollAxis* axis : {&m_horizontal, &m_vertical}) axis->position = axis->Clamped(axis->position);
}

void CSceneScroller::UpdateScrollBars() {
    m_window->SetScrollBar(m_horizontal.Scrolls(), m_vertical.Scrolls());
}

void CSceneScroller::OnWindowSizeChanged() {
    SettleClientSize();
    UpdateScrollBars();
    m_sizeChange.Notify(SIZE{});
}

bool CSceneScroller::SetZoomFactor(float zoom) {
    if (!std::isfinite(zoom) || zoom <= 0) return false;
    m_horizontal.zoom = m_vertical.zoom = zoom;
    SettleClientSize();
    m_zoomChange.Notify();
    UpdateScrollBars();
    return true;
}

void CSceneScroller::SetSceneAreaColor(COLORREF color) {
    m_sceneAreaColor = color;
    m_sizeChange.Notify(SIZE{});
}

const tScrollAxis& CSceneScroller::AxisOf(Bar bar) const {
    return bar == Bar::Horizontal ? m_horizontal : m_vertical;
}

platform::ScrollBar CSceneScroller::GetScrollInfo(Bar bar, bool shown) const {
    return AxisOf(bar).ToScrollBar(shown);
}

LONG CSceneScroller::CalcPosOnScroll(Bar bar, ScrollRequest request, LONG thumb) const {
    return AxisOf(bar).PositionAfter(request, thumb);
}

void CSceneScroller::SetPos(Bar bar, LONG position) {
    (bar == Bar::Horizontal ? m_horizontal : m_vertical).position = position;
    m_scrollChange.Notify();
}

bool CSceneScroller::ScrollTo(POINT position) {
    if (position == Position()) return false;
    m_horizontal.position = position.x;
    m_vertical.position = position.y;
    UpdateScrollBars();
    m_scrollChange.Notify();
    return true;
}

void CSceneScroller::Scroll(SceneScroll code) {
    if (!m_horizontal.Scrolls() && !m_vertical.Scrolls()) return;
    POINT to = Position();
    switch (code) {
        case SceneScroll::Home: to = {}; break;
        case SceneScroll::End:
            to = {m_horizontal.PositionAfter(ScrollRequest::End), m_vertical.PositionAfter(ScrollRequest::End)};
            break;
        case SceneScroll::PageUp: to.y = Paged(m_vertical, ScrollRequest::PageBackward); break;
        case SceneScroll::PageDown: to.y = Paged(m_vertical, ScrollRequest::PageForward); break;
        case SceneScroll::PageLeft: to.x = Paged(m_horizontal, ScrollRequest::PageBackward); break;
        case SceneScroll::PageRight: to.x = Paged(m_horizontal, ScrollRequest::PageForward); break;
        case SceneScroll::StepUp: to.y = Moved(m_vertical, -kScrollStep); break;
        case SceneScroll::StepDown: to.y = Moved(m_vertical, kScrollStep); break;
        case SceneScroll::StepLeft: to.x = Moved(m_horizontal, -kScrollStep); break;
        case SceneScroll::StepRight: to.x = Moved(m_horizontal, kScrollStep); break;
    }
    ScrollTo(to);
}

bool CSceneScroller::Scroll(LONG& dx, LONG& dy) {
    const POINT before = Position();
    if (!ScrollTo({Moved(m_horizontal, dx), Moved(m_vertical, dy)})) return false;
    dx = before.x - m_horizontal.position;
    dy = before.y - m_vertical.position;
    return true;
}

POINT CSceneScroller::ScreenToBitmap(POINT point) const {
    return {m_horizontal.ToContent(point.x), m_vertical.ToContent(point.y)};
}

POINT CSceneScroller::BitmapToScreen(POINT point) const {
    return {m_horizontal.ToClient(point.x), m_vertical.ToClient(point.y)};
}

RECT CSceneScroller::ScreenToBitmap(const RECT& rect) const {
    return MakeRect(ScreenToBitmap(rect.TopLeft()), ScreenToBitmap(rect.BottomRight()));
}

RECT CSceneScroller::BitmapToScreen(const RECT& rect) const {
    return MakeRect(BitmapToScreen(rect.TopLeft()), BitmapToScreen(rect.BottomRight()));
}

void CSceneScroller::DrawClientArea(platform::Dc& dc, const RECT& client) {
    if (!m_bitmap) return dc.FillRect(client, platform::GetSysColor(platform::SysColor::ButtonShadow));

    const RECT scene = MakeRect(POINT{m_horizontal.Origin(), m_vertical.Origin()},
                                SIZE{m_horizontal.ZoomedLength(), m_vertical.ZoomedLength()});
    const RECT frame = InflateRect(scene, 1);
    ResizeBitmap(m_backBuffer, client.Size());
    platform::Dc backDc = m_backBuffer.GetDC();
    FillAround(backDc, client, frame, m_sceneAreaColor);
    backDc.DrawEdge(frame);
    DrawScene(backDc, scene);
    dc.BitBlt({}, PixelsOf(m_backBuffer));
}

void CSceneScroller::DrawScene(platform::Dc& dc, const RECT& scene) {
    engine::IBitmap& picture = m_bitmap->GetBitmap();
    if (GetZoom() == 1) {
        dc.BitBlt(scene.TopLeft(), PixelsOf(picture));
    } else if (GetZoom() > 1) {
        dc.StretchBlt(scene, PixelsOf(picture));
    } else {
        // The engine averages, where dropping pixels would lose thin lines.
        SceneProcedures().Stretch(m_backBuffer, ToEngineRect(scene), picture, ToEngineRect(MakeRect(SizeOf(picture))));
    }
}
