#include "manipulators/items/MoveSelManipulator.h"

#include <cstdlib>

#include "scene/Notifications.h"

namespace {

// The weakest pull wins, but any pull beats none.
void KeepWeaker(LONG& pull, LONG candidate) {
    if (pull == 0 || (candidate != 0 && std::abs(candidate) < std::abs(pull))) pull = candidate;
}

POINT LongerAxisOf(POINT delta) {
    return Distance(delta.x, 0) < Distance(delta.y, 0) ? POINT{0, delta.y} : POINT{delta.x, 0};
}

}  // namespace

bool CMoveSelManipulator::SetCursor(UINT, POINT point) {
    if (platform::IsKeyDown(VK_SPACE) || platform::IsKeyDown('V')) return false;
    return m_selector->IsItemSelected(ItemAt(point)) && ShowCursor(platform::Cursor::Arrow);
}

bool CMoveSelManipulator::OnLButtonDown(UINT, POINT point) {
    const ItemHandle item = ItemAt(point);
    if (item == ItemHandle::None) return false;
    m_scenePress = m_scroller->ScreenToBitmap(point);
    m_selector->SelectItem(item, MouseAction::Press);
    RepaintAll();
    if (m_selector->IsItemSelected(item)) Move(point);
    return true;
}

bool CMoveSelManipulator::OnLButtonDblClk(UINT, POINT point) {
    const ItemHandle item = ItemAt(point);
    if (item == ItemHandle::None) return false;
    NotifyItemClick(SCMN_DBLCLICKITEM, MouseButton::Left, point, item);
    return true;
}

void CMoveSelManipulator::Move(POINT press) {
    CModeLock lock(*m_modes);
    if (!lock) return;
    const Gesture gesture = ClickOrDrag(press);
    if (gesture == Gesture::Click) {
        lock.Unlock();
        m_selector->SelectItem(m_selector->HitTest(m_scenePress), MouseAction::Click);
        RepaintAll();
    } else if (gesture == Gesture::Drag) {
        ShowCursor(platform::Cursor::SizeAll);
        GetInitialItems();
        Drag(MouseButton::Left);
        m_initialItems.clear();
    }
}

void CMoveSelManipulator::GetInitialItems() {
    m_initialItems = GetSelectedItems(SCIF_RECT);
}

void CMoveSelManipulator::OnMouseMoveTracking(UINT flags, POINT point) {
    m_sceneArea->OnMouseMove(flags, point);
    POINT delta = m_scroller->ScreenToBitmap(point) - m_scenePress;
    AutoScroll(point);
    if (flags & MK_SHIFT) delta = LongerAxisOf(delta);
    MoveItems(IsSnapping() ? delta + PullOfGuides(delta) : delta);
    RepaintAll();
}

// Of equal pulls, that on the item selected first wins.
POINT CMoveSelManipulator::PullOfGuides(POINT delta) const {
    POINT pull;
    for (auto initial = m_initialItems.rbegin(); initial != m_initialItems.rend(); ++initial) {
        const RECT moved = OffsetRect(initial->rect, delta);
        for (const POINT corner : {moved.TopLeft(), moved.BottomRight()}) {
            const POINT candidate = m_guides->ProposePoint(corner).value_or(corner) - corner;
            KeepWeaker(pull.x, candidate.x);
            KeepWeaker(pull.y, candidate.y);
        }
    }
    return pull;
}

void CMoveSelManipulator::MoveItems(POINT delta) const {
    for (const SCMITEM& initial : m_initialItems) {
        const POINT position = initial.rect.TopLeft() + delta;
        SetItem({.item = initial.item, .mask = SCIF_POSITION, .x = position.x, .y = position.y});
    }
}

void CMoveSelManipulator::OnEndLeftTracking() {
    WithOnePaint([this] { SendItemsNotification(m_window, SCMN_MOVEITEMS, DescribeItems(m_initialItems)); });
}

void CMoveSelManipulator::OnAbortLeftTracking() {
    WithOnePaint([this] { MoveItems({}); });
}

void CMoveSelManipulator::Draw(engine::IBitmap&, platform::Dc& dc) {
    const ItemHandle focus = m_selector->GetFocusItem();
    if (focus == ItemHandle::None) return;
    dc.DrawFocusRect(NormalizeRect(m_scroller->BitmapToScreen(GetItem(focus, SCIF_RECT).rect)));
}
