#pragma once

#include "manipulators/items/GaugeManipulator.h"

// Drags an item through the z-order, with the right button. The host hears of every step.
class CZOrderManipulator final : public CGaugeManipulator {
public:
    CZOrderManipulator()
        : CGaugeManipulator({.withAlt = false, .pixelsPerStep = 20, .cursor = platform::Cursor::ZOrder}) {}

private:
    LONG GetValue() const override { return m_selector->GetItemZOrder(m_item); }
    void SetValue(LONG value) override { m_selector->MoveItem(m_item, value); }
    tLimits<LONG> GetLimits() const override { return m_selector->GetZOrderLimits(); }
    void DrawGauge(engine::IBitmap& target, platform::Dc& dc) const override;

    void OnDragStarted() override;
    void OnStepped(LONG value) override { NotifyZMove(SCMN_ZORDERCHANGING, value, kOneItem); }
    void OnCompleted(LONG value) override;
    void OnAborted(LONG value) override { NotifyZMove(SCMN_ZORDERCHANGING, value, kClosing); }

    static constexpr std::uint32_t kOneItem = 1;
    static constexpr std::uint32_t kClosing = 0;
    void NotifyZMove(UINT code, LONG zOrder, std::uint32_t count) const;

    // Among the images, when the drag began.
    LONG m_lowest = 0;
    LONG m_highest = 0;
};
