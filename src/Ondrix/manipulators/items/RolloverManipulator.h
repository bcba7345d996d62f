#pragma once

#include "manipulators/Manipulator.h"

// Shows the rollover pictures of the items under the pointer, as the player will.
class CRolloverManipulator final : public CManipulator {
public:
    bool SetCursor(UINT, POINT) override { return ShowCursor(platform::Cursor::Rollover); }

    void OnMouseMove(UINT, POINT point) override {
        if (m_selector->SwitchRollover(m_scroller->ScreenToBitmap(point))) Repaint();
    }
};
