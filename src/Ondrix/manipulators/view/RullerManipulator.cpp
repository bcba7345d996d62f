#include "manipulators/view/RullerManipulator.h"

#include "scene/Notifications.h"

bool CRullerManipulator::OnLButtonDown(UINT flags, POINT point) {
    if (flags & MK_CONTROL) return false;
    const POINT client = point - POINT{m_rulers->GetWidth(), m_rulers->GetHeight()};
    const bool onLeftRuler = client.x < 0;
    const bool onTopRuler = client.y < 0;
    if (onLeftRuler == onTopRuler) return true;

    const POINT scene = m_scroller->ScreenToBitmap(client);
    if (onLeftRuler) {
        m_guides->CreateHGuide(scene.y);
    } else {
        m_guides->CreateVGuide(scene.x);
    }
    Repaint();
    return true;
}

bool CRullerManipulator::OnLButtonDblClk(UINT flags, POINT) {
    if (!(flags & MK_CONTROL)) return false;
    SendNotification({m_window, 0, SCMN_DBLCLKRULER});
    return true;
}
