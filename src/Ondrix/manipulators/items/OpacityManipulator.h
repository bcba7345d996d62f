#pragma once

#include "manipulators/items/GaugeManipulator.h"

// Drags an item's opacity, with Alt and the right button. The host hears only of the outcome.
class COpacityManipulator final : public CGaugeManipulator {
public:
    COpacityManipulator()
        : CGaugeManipulator({.withAlt = true, .pixelsPerStep = 8, .cursor = platform::Cursor::Opacity}) {}

private:
    LONG GetValue() const override { return GetItem(m_item, SCIF_OPACITY).opacity; }
    void SetValue(LONG value) override { SetItem({.item = m_item, .mask = SCIF_OPACITY, .opacity = value}); }
    tLimits<LONG> GetLimits() const override { return m_selector->GetOpacityLimits(); }
    void DrawGauge(engine::IBitmap& target, platform::Dc& dc) const override;
    void OnCompleted(LONG value) override;
};
