#include "manipulators/view/ZoomManipulator.h"

#include "scene/Notifications.h"

void CZoomManipulator::OnSiteChanged() {
    CManipulator::OnSiteChanged();
    m_scene = &Service<ISceneBitmap>();
}

bool CZoomManipulator::SetCursor(UINT, POINT) {
    const bool out = m_modes->GetMode() == eSceneMode::ZoomOut;
    return ShowCursor(out ? platform::Cursor::ZoomOut : platform::Cursor::ZoomIn);
}

bool CZoomManipulator::OnLButtonDown(UINT, POINT point) {
    const POINT scenePoint = m_scroller->ScreenToBitmap(point);
    const Gesture gesture = ClickOrDrag(point);
    if (gesture == Gesture::Click) {
        ZoomStep(scenePoint);
        return true;
    }
    if (gesture != Gesture::Drag || m_modes->GetMode() != eSceneMode::ZoomIn) return false;
    const CModeLock lock(*m_modes);
    if (!lock) return false;
    m_band.Start(scenePoint);
    Drag(MouseButton::Left);
    return true;
}

bool CZoomManipulator::OnLButtonDblClk(UINT, POINT point) {
    ZoomStep(m_scroller->ScreenToBitmap(point));
    return true;
}

void CZoomManipulator::AskForZoom(ZoomAction action, float factor) const {
    SendNotification(SCMNZOOM{{m_window, 0, SCMN_ZOOMSCENE}, action, factor});
}

// Brings the point to the middle of the window. A key pressed during the click may have left the zoom modes.
void CZoomManipulator::ZoomStep(POINT scenePoint) {
    const eSceneMode mode = m_modes->GetMode();
    if (mode != eSceneMode::ZoomIn && mode != eSceneMode::ZoomOut) return;
    WithOnePaint([&] {
        AskForZoom(mode == eSceneMode::ZoomIn ? ZoomAction::In : ZoomAction::Out);
        const RECT client = platform::GetClientRect(m_window);
        ScrollBy(scenePoint - m_scroller->ScreenToBitmap(POINT{client.Width() / 2, client.Height() / 2}));
    });
}

void CZoomManipulator::OnMouseMoveTracking(UINT, POINT point) {
    m_band.StretchTo(m_scroller->ScreenToBitmap(point));
    if (AutoScroll(point)) RepaintAll();
    m_band.Draw(m_window, *m_scroller);
}

void CZoomManipulator::OnEndLeftTracking() {
    WithOnePaint([this] {
        const RECT wanted = IntersectRect(m_band.SceneRect(), {0, 0, m_scene->GetWidth(), m_scene->GetHeight()});
        if (!wanted.IsEmpty()) ZoomTo(wanted);
    });
}

// As far as leaves all of the rectangle in view, with its top-left corner at the window's.
void CZoomManipulator::ZoomTo(const RECT& sceneRect) {
    const RECT inView = m_scroller->ScreenToBitmap(platform::GetClientRect(m_window));
    const auto ratio = [](LONG room, LONG length) { return static_cast<float>(room) / static_cast<float>(length); };
    AskForZoom(ZoomAction::ByFactor,
               std::min(ratio(inView.Width(), sceneRect.Width()), ratio(inView.Height(), sceneRect.Height())));
    ScrollBy(sceneRect.TopLeft() - m_scroller->ScreenToBitmap(POINT{}));
}
