#pragma once

#include <platform/XorShape.h>

#include "manipulators/Manipulator.h"

// Drags a guide, which snaps to the edges of items and is deleted when it is dropped out of sight. Until the drop only
// a line moves, with its position on the ruler.
class CGuideManipulator final : public CManipulator {
public:
    bool SetCursor(UINT flags, POINT point) override;
    bool OnLButtonDown(UINT flags, POINT point) override;

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndLeftTracking() override;
    void OnAbortLeftTracking() override;

    void PostDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) override;

private:
    GuideHandle GuideAt(POINT point) const;
    void MoveGuide(GuideHandle guide);
    LONG SnappedToItems(LONG position) const;
    void DrawXORLine();
    void DrawPosRect(const tRullerCanvas& ruler) const;

    GuideHandle m_guide = GuideHandle::None;  // the one being dragged
    Axis m_axis = Axis::X;
    LONG m_position = 0;
    platform::XorShape m_line;
};
