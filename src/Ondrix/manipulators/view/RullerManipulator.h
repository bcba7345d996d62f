#pragma once

#include "manipulators/Manipulator.h"

// The mouse on the rulers: a click makes a guide, and a double click with Control is reported. Its points are in window
// coordinates.
class CRullerManipulator final : public CManipulator {
public:
    bool SetCursor(UINT, POINT) override { return ShowCursor(platform::Cursor::Arrow); }
    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonDblClk(UINT flags, POINT point) override;
};
