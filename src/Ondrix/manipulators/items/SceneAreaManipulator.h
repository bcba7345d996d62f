#pragma once

#include <unordered_set>

#include "manipulators/Manipulator.h"
#include "manipulators/RubberBand.h"

// Takes the presses that no other tool wants, and selects with a rubber band. On the rulers it shows where the pointer
// is and how large the band.
class CSceneAreaManipulator final : public CManipulator {
public:
    bool SetCursor(UINT, POINT) override { return ShowCursor(platform::Cursor::Arrow); }
    void OnMouseMove(UINT flags, POINT point) override;
    void OnTimer(UINT id) override;
    bool OnLButtonDown(UINT flags, POINT point) override { return OnButtonDown(MouseButton::Left, flags, point); }
    bool OnRButtonDown(UINT flags, POINT point) override { return OnButtonDown(MouseButton::Right, flags, point); }

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndLeftTracking() override { OnEndTracking(MouseButton::Left); }
    void OnEndRightTracking() override { OnEndTracking(MouseButton::Right); }
    void OnAbortLeftTracking() override { OnAbortTracking(); }
    void OnAbortRightTracking() override { OnAbortTracking(); }

    void PreDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) override;
    void PostDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) override;

private:
    bool OnButtonDown(MouseButton button, UINT flags, POINT point);
    void OnEndTracking(MouseButton button);
    void OnAbortTracking();
    bool SelectByBand();

    RECT ClientBand() const;
    void DrawSizeBox(const tRullerCanvas& ruler, Axis axis) const;
    void DrawPositionMark(const tRullerCanvas& ruler, Axis axis) const;

    POINT m_mouse;
    bool m_marksOn = false;  // the timer then watches for the pointer to leave
    bool m_tracking = false;
    CRubberBand m_band;
    std::unordered_set<ItemHandle> m_initialSelection;  // what Control kept; the band toggles against it
};
