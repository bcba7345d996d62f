#pragma once

#include "manipulators/Manipulator.h"

// The left button on an item: selects it, drags the selection and reports double clicks. It also draws the focus item's
// dotted frame.
class CMoveSelManipulator final : public TImplements<CManipulator, ISceneRedraw> {
public:
    bool SetCursor(UINT flags, POINT point) override;
    bool OnLButtonDown(UINT flags, POINT point) override;
    bool OnLButtonDblClk(UINT flags, POINT point) override;

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndLeftTracking() override;
    void OnAbortLeftTracking() override;

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

private:
    void Move(POINT press);
    void GetInitialItems();
    POINT PullOfGuides(POINT delta) const;
    void MoveItems(POINT delta) const;

    POINT m_scenePress;
    std::vector<SCMITEM> m_initialItems;  // with their rectangles, during a drag
};
