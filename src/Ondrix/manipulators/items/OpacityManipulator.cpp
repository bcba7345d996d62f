#include "manipulators/items/OpacityManipulator.h"

#include "manipulators/items/Gauge.h"
#include "scene/Notifications.h"

namespace {

constexpr CGauge::tLayout kLayout{.title = "Opacity", .panel = {40, 84}, .rise = 50};
constexpr RECT kBarFrame{11, 18, 29, 81};
constexpr RECT kBar = InflateRect(kBarFrame, -1);
constexpr LONG kBarTravel = 62;
constexpr COLORREF kAboveLevel = platform::MakeColor(0, 0xFF, 0);
constexpr COLORREF kBelowLevel = platform::MakeColor(0, 0x60, 0);

LONG LevelOf(LONG opacity, tLimits<LONG> limits) {
    const std::int64_t range = std::int64_t{limits.upper} - limits.lower;
    const std::int64_t height = range == 0 ? 0 : std::int64_t{opacity} * kBarTravel / range;
    return std::clamp(platform::Saturate(kBar.bottom - height), kBar.top, kBar.bottom);
}

}  // namespace

void COpacityManipulator::OnCompleted(LONG) {
    const SCMNITEM item = m_selector->DescribeItem(m_item);
    SendItemsNotification(m_window, SCMN_OPACITYCHANGE, {&item, 1});
}

void COpacityManipulator::DrawGauge(engine::IBitmap& target, platform::Dc& dc) const {
    const LONG opacity = GetValue();
    const LONG level = LevelOf(opacity, GetLimits());
    CGauge gauge(target, dc, kLayout, m_press, std::to_string(opacity) + '%');
    gauge.Outline(kBarFrame);
    gauge.Fill({kBar.left, kBar.top, kBar.right, level}, kAboveLevel);
    gauge.Fill({kBar.left, level, kBar.right, kBar.bottom}, kBelowLevel);
}
