#include "manipulators/view/HandManipulator.h"

bool CHandManipulator::OnButtonDown(MouseButton button, POINT point) {
    const CModeLock lock(*m_modes);
    if (!lock) return false;
    m_last = point;
    ShowCursor(platform::Cursor::ClosedHand);
    Drag(button);
    return true;
}

void CHandManipulator::OnMouseMoveTracking(UINT, POINT point) {
    const POINT from = std::exchange(m_last, point);
    if (ScrollBy(m_scroller->ScreenToBitmap(from) - m_scroller->ScreenToBitmap(point))) Repaint();
    RepaintFrame();
}
