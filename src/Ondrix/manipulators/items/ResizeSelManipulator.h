#pragma once

#include <optional>

#include "manipulators/Manipulator.h"
#include "manipulators/items/ResizeRect.h"

// Shows a frame with handles round the selection, and scales the selected items together while a handle is dragged.
class CResizeSelManipulator final : public TImplements<CManipulator, ISceneRedraw> {
public:
    bool SetCursor(UINT flags, POINT point) override;
    bool OnLButtonDown(UINT flags, POINT point) override;

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndLeftTracking() override;
    void OnAbortLeftTracking() override;

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

private:
    std::optional<CResizeRect::tSides> HandleAt(POINT point) const;
    void UpdateResizeRect();
    void Resize();
    RECT RecalcResizeRect(POINT scenePoint, bool& keepRatio) const;
    SCMITEM ClampedToLimits(SCMITEM record) const;
    void NotifyView() const;

    std::optional<CResizeRect> m_frame;  // as last drawn; none while nothing is selected

    // Of the drag
    CResizeRect::tSides m_handle{};
    SIZE m_frameSize;  // at the press; its ratio is the one that Shift keeps
    std::vector<SCMITEM> m_initialItems;
    RECT m_initialBounds;
    bool m_limited = false;  // a size has left the host's limits at some time
};
