#include "manipulators/view/GuideManipulator.h"

#include "rulers/RulerDrawing.h"
#include "rulers/Snap.h"

GuideHandle CGuideManipulator::GuideAt(POINT point) const {
    if (platform::IsKeyDown(VK_SPACE)) return GuideHandle::None;
    const GuideHandle horizontal = m_guides->GetHGuide(point.y);
    return horizontal != GuideHandle::None ? horizontal : m_guides->GetVGuide(point.x);
}

bool CGuideManipulator::SetCursor(UINT, POINT point) {
    const GuideHandle guide = GuideAt(point);
    if (guide == GuideHandle::None) return false;
    return ShowCursor(m_guides->IsGuideVertical(guide) ? platform::Cursor::SizeWE : platform::Cursor::SizeNS);
}

bool CGuideManipulator::OnLButtonDown(UINT, POINT point) {
    const GuideHandle guide = GuideAt(point);
    if (guide == GuideHandle::None) return false;
    MoveGuide(guide);
    return true;
}

void CGuideManipulator::MoveGuide(GuideHandle guide) {
    const CModeLock lock(*m_modes);
    if (!lock) return;
    m_guide = guide;
    m_axis = m_guides->IsGuideVertical(guide) ? Axis::X : Axis::Y;
    m_position = m_guides->GetPos(guide);
    Drag(MouseButton::Left);
}

void CGuideManipulator::OnMouseMoveTracking(UINT, POINT point) {
    m_position = Along(m_axis, m_scroller->ScreenToBitmap(point));
    if (IsSnapping()) m_position = SnappedToItems(m_position);
    DrawXORLine();
    RepaintFrame();
}

LONG CGuideManipulator::SnappedToItems(LONG position) const {
    CSnap snap(position);
    ItemHandle item = ItemHandle::None;
    while ((item = m_selector->GetNextItemVisible(item)) != ItemHandle::None) {
        const RECT rect = OnAxis(m_axis, GetItem(item, SCIF_RECT).rect);
        snap.Offer(rect.left);
        snap.Offer(rect.right);
    }
    return snap.Target().value_or(position);
}

void CGuideManipulator::DrawXORLine() {
    constexpr COLORREF kLineColor = platform::MakeColor(0, 0xFF, 0);
    const SIZE client = platform::GetClientRect(m_window).Size();
    m_line.Show(m_window, [client, axis = m_axis, along = ToClient(*m_scroller, m_axis, m_position)](platform::Dc& dc) {
        dc.pen = kLineColor;
        dc.rasterOp = platform::RasterOp::NotXorPen;
        DrawLineAcross(dc, axis, along, client);
    });
}

void CGuideManipulator::OnEndLeftTracking() {
    const GuideHandle guide = std::exchange(m_guide, GuideHandle::None);
    const RECT inView = OnAxis(m_axis, m_scroller->ScreenToBitmap(platform::GetClientRect(m_window)));
    if (m_position < inView.left || m_position >= inView.right) {
        m_guides->DeleteGuide(guide);
    } else {
        m_guides->MoveGuide(guide, m_position);
    }
    RepaintAll();
}

void CGuideManipulator::OnAbortLeftTracking() {
    m_guide = GuideHandle::None;
    m_line.Hide();
    RepaintFrame();
}

void CGuideManipulator::PostDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) {
    if (m_guide != GuideHandle::None) DrawPosRect(m_axis == Axis::X ? top : left);
}

// Black on white, whatever the rulers' colours.
void CGuideManipulator::DrawPosRect(const tRullerCanvas& ruler) const {
    platform::Dc dc = ruler.dc;
    dc.pen = dc.textColor = platform::kBlack;
    dc.brush = platform::kWhite;
    const LONG along = ToClient(*m_scroller, m_axis, m_position);
    DrawRulerLabel({ruler.bitmap, dc}, m_axis, along, along, m_rulers->GetTextFromBitmapValue(m_position, m_axis));
}
