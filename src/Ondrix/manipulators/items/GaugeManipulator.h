#pragma once

#include "manipulators/Manipulator.h"

// The right button on an item: a click is reported, and a drag up or down steps one of the item's values while a gauge
// shows it. The derived class says which value.
class CGaugeManipulator : public TImplements<CManipulator, ISceneRedraw> {
public:
    bool OnRButtonDown(UINT flags, POINT point) override;

    void OnMouseMoveTracking(UINT flags, POINT point) override;
    void OnEndRightTracking() override;
    void OnAbortRightTracking() override;

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

protected:
    struct tControls {
        bool withAlt;  // the press counts, and the value moves, only while Alt is like this
        LONG pixelsPerStep;
        platform::Cursor cursor;
    };

    explicit CGaugeManipulator(const tControls& controls) : m_controls(controls) {}

    virtual LONG GetValue() const = 0;
    virtual void SetValue(LONG value) = 0;
    virtual tLimits<LONG> GetLimits() const = 0;
    virtual void DrawGauge(engine::IBitmap& target, platform::Dc& dc) const = 0;

    // Each is called with the value that the item has by then.
    virtual void OnDragStarted() {}
    virtual void OnStepped(LONG /*value*/) {}
    virtual void OnCompleted(LONG value) = 0;
    virtual void OnAborted(LONG /*value*/) {}

    ItemHandle m_item = ItemHandle::None;
    POINT m_press;

private:
    bool IsAltAsWanted() const { return platform::IsKeyDown(VK_MENU) == m_controls.withAlt; }
    void ClickOrChange();

    const tControls m_controls;
    LONG m_lastY = 0;  // where the value last changed
    LONG m_startValue = 0;
    bool m_gaugeShown = false;
};
