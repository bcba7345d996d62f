#pragma once

#include "manipulators/Manipulator.h"

// Drags the scene itself, with either button. An abort keeps the scroll position that was reached.
class CHandManipulator final : public CManipulator {
public:
    bool SetCursor(UINT, POINT) override { return ShowCursor(platform::Cursor::OpenHand); }
    bool OnLButtonDown(UINT, POINT point) override { return OnButtonDown(MouseButton::Left, point); }
    bool OnRButtonDown(UINT, POINT point) override { return OnButtonDown(MouseButton::Right, point); }

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndLeftTracking() override { Repaint(); }
    void OnEndRightTracking() override { Repaint(); }

private:
    bool OnButtonDown(MouseButton button, POINT point);

    POINT m_last;
};
