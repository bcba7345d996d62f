#include "manipulators/items/GaugeManipulator.h"

namespace {

constexpr LONG kPixelsPerStepWithShift = 2;

}  // namespace

bool CGaugeManipulator::OnRButtonDown(UINT, POINT point) {
    const ItemHandle item = IsAltAsWanted() ? ItemAt(point) : ItemHandle::None;
    if (item == ItemHandle::None) return false;
    m_selector->SelectItem(item, MouseAction::Press);
    RepaintAll();
    if (!m_selector->IsItemSelected(item)) return false;
    m_item = item;
    m_press = point;
    ClickOrChange();
    return true;
}

void CGaugeManipulator::ClickOrChange() {
    CModeLock lock(*m_modes);
    if (!lock) return;
    const Gesture gesture = ClickOrDrag(m_press);
    if (gesture == Gesture::Click) {
        lock.Unlock();
        m_selector->SelectItem(m_item, MouseAction::Click);
        RepaintAll();
        NotifyItemClick(SCMN_CLICKITEM, MouseButton::Right, m_press, m_item);
    } else if (gesture == Gesture::Drag && m_selector->GetSelectedItemCount() <= 1 && !m_selector->IsBgItem(m_item)) {
        ShowCursor(m_controls.cursor);
        m_lastY = m_press.y;
        m_startValue = GetValue();
        m_gaugeShown = true;
        OnDragStarted();
        Drag(MouseButton::Right);
    }
}

void CGaugeManipulator::OnMouseMoveTracking(UINT flags, POINT point) {
    const LONG steps = (m_lastY - point.y) / (flags & MK_SHIFT ? kPixelsPerStepWithShift : m_controls.pixelsPerStep);
    if (!IsAltAsWanted() || steps == 0 || !Exists(m_item)) return;
    m_lastY = point.y;
    const LONG value = GetLimits().Clamp(platform::SaturatedSum(GetValue(), steps));
    SetValue(value);
    OnStepped(value);
    Repaint();
}

void CGaugeManipulator::OnEndRightTracking() {
    if (!Exists(m_item)) return OnAbortRightTracking();
    m_gaugeShown = false;
    OnCompleted(GetValue());
    Repaint();
}

void CGaugeManipulator::OnAbortRightTracking() {
    m_gaugeShown = false;
    SetValue(m_startValue);
    OnAborted(m_startValue);
    Repaint();
}

void CGaugeManipulator::Draw(engine::IBitmap& target, platform::Dc& dc) {
    if (m_gaugeShown) DrawGauge(target, dc);
}
