#include "manipulators/items/SceneAreaManipulator.h"

#include "framework/Gfx.h"
#include "rulers/RulerDrawing.h"
#include "scene/Notifications.h"

namespace {

constexpr UINT kPositionTimer = 37;
constexpr std::chrono::milliseconds kPositionPeriod{50};
constexpr std::uint8_t kBandShadowAlpha = 0x30;
constexpr LONG kMarkInset = 6;  // from the ruler's inner edge to the base of the mark

}  // namespace

void CSceneAreaManipulator::OnMouseMove(UINT, POINT point) {
    if (!std::exchange(m_marksOn, true)) platform::SetTimer(m_window, kPositionTimer, kPositionPeriod);
    m_mouse = point;
    RepaintFrame();
}

void CSceneAreaManipulator::OnTimer(UINT) {
    if (PtInRect(platform::GetClientRect(m_window), platform::GetCursorPos(m_window))) return;
    platform::KillTimer(m_window, kPositionTimer);
    m_marksOn = false;
    RepaintFrame();
}

bool CSceneAreaManipulator::OnButtonDown(MouseButton button, UINT flags, POINT point) {
    const CModeLock lock(*m_modes);
    if (!lock) return false;
    m_mouse = point;
    m_band.Start(m_scroller->ScreenToBitmap(point));
    if (!(flags & MK_CONTROL)) {
        m_selector->UnselectAllItems();
        m_selector->SetFocus(ItemHandle::None);
    }
    Repaint();

    m_initialSelection.clear();
    for (const SCMITEM& selected : GetSelectedItems(0)) m_initialSelection.insert(selected.item);
    m_tracking = true;
    Drag(button);
    return true;
}

void CSceneAreaManipulator::OnMouseMoveTracking(UINT, POINT point) {
    m_mouse = point;
    m_band.StretchTo(m_scroller->ScreenToBitmap(point));
    const bool scrolled = AutoScroll(point);
    if (SelectByBand() || scrolled) Repaint();
    m_band.Draw(m_window, *m_scroller);
    RepaintFrame();
}

// Answers whether the selection changed. The topmost item that ends up selected takes the focus.
bool CSceneAreaManipulator::SelectByBand() {
    const RECT band = m_band.SceneRect();
    bool changed = false;
    ItemHandle topmost = ItemHandle::None;
    ItemHandle item = ItemHandle::None;
    while ((item = m_selector->GetNextItemVisible(item)) != ItemHandle::None) {
        const bool covered = !IntersectRect(NormalizeRect(m_selector->GetItem(item)->GetRect()), band).IsEmpty();
        if (covered == m_initialSelection.contains(item)) {
            changed |= m_selector->UnselectItem(item, true);
        } else {
            changed |= m_selector->SelectItem(item, true);
            topmost = item;
        }
    }
    if (topmost != ItemHandle::None) m_selector->SetFocus(topmost);
    return changed;
}

void CSceneAreaManipulator::OnEndTracking(MouseButton button) {
    m_tracking = false;
    RepaintAll();
    SendNotification(DescribeClick(SCMN_CLICKBACKGROUND, button, m_mouse));
}

void CSceneAreaManipulator::OnAbortTracking() {
    m_tracking = false;
    m_selector->UnselectAllItems();
    RepaintAll();
}

void CSceneAreaManipulator::PreDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) {
    if (!m_tracking) return;
    const platform::Pixel color = platform::ToPixel(m_selector->GetSelRectShadowColor(), kBandShadowAlpha);
    ShadeRuler(top, Axis::X, ClientBand(), color);
    ShadeRuler(left, Axis::Y, ClientBand(), color);
}

void CSceneAreaManipulator::PostDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) {
    if (m_tracking) {
        DrawSizeBox(top, Axis::X);
        DrawSizeBox(left, Axis::Y);
    }
    if (m_tracking || m_marksOn) {
        DrawPositionMark(top, Axis::X);
        DrawPositionMark(left, Axis::Y);
    }
}

// From the anchor to the pointer itself, which may lie inside a zoomed pixel.
RECT CSceneAreaManipulator::ClientBand() const {
    return NormalizeRect(MakeRect(m_scroller->BitmapToScreen(m_band.Anchor()), m_mouse));
}

void CSceneAreaManipulator::DrawSizeBox(const tRullerCanvas& ruler, Axis axis) const {
    const RECT band = OnAxis(axis, ClientBand());
    const LONG length =
        platform::SaturatedDifference(ToScene(*m_scroller, axis, band.right), ToScene(*m_scroller, axis, band.left));
    if (length > 0) DrawRulerLabel(ruler, axis, band.left, band.right, m_rulers->GetTextFromBitmapValue(length, axis));
}

void CSceneAreaManipulator::DrawPositionMark(const tRullerCanvas& ruler, Axis axis) const {
    const SIZE size = SizeOf(ruler.bitmap);
    DrawMarker(ruler.dc, axis, Along(axis, m_mouse), OnAxis(axis, size).cy - kMarkInset, size);
}
