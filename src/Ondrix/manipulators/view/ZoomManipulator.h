#pragma once

#include "manipulators/Manipulator.h"
#include "manipulators/RubberBand.h"

// Zooms by a step round a click, or so that a rubber band fills the window. The host owns the steps and the limits:
// this asks it with SCMN_ZOOMSCENE, and then scrolls to what the user pointed at.
class CZoomManipulator final : public CManipulator {
public:
    bool SetCursor(UINT flags, POINT point) override;
    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonDblClk(UINT flags, POINT point) override;

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndLeftTracking() override;
    void OnAbortLeftTracking() override { RepaintAll(); }

private:
    void OnSiteChanged() override;

    void ZoomStep(POINT scenePoint);
    void ZoomTo(const RECT& sceneRect);
    void AskForZoom(ZoomAction action, float factor = 0) const;

    ISceneBitmap* m_scene = nullptr;
    CRubberBand m_band;
};
