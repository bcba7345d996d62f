#include "manipulators/items/ZOrderManipulator.h"

#include "manipulators/items/Gauge.h"
#include "scene/Notifications.h"

namespace {

constexpr CGauge::tLayout kLayout{.title = "Z-Index", .panel = {60, 89}, .rise = 53};
constexpr RECT kScaleFrame{3, 25, 18, 78};
constexpr RECT kScale = InflateRect(kScaleFrame, -1);
constexpr LONG kScaleCenter = 51;
constexpr LONG kScaleReach = 25;  // to either side of the centre
constexpr std::uint8_t kBandAlpha = 0x80;
constexpr COLORREF kUsedColor = platform::MakeColor(0, 0xFF, 0);
constexpr COLORREF kUnusedColor = platform::MakeColor(0, 0x60, 0);
constexpr COLORREF kMarkColor = platform::MakeColor(0xFF, 0, 0);
constexpr LONG kLabelLeft = 20;
constexpr LONG kLabelRight = 59;
constexpr LONG kLabelHeight = 11;
constexpr int kLabelFontHeight = 10;

// Puts z-order values on the scale, one pixel apart unless they need more room than there is.
class CScale {
public:
    CScale(LONG lowest, LONG highest, LONG current)
        : m_center((std::int64_t{lowest} + highest) / 2),
          m_span(std::max({Distance(lowest, m_center), Distance(highest, m_center), Distance(current, m_center),
                           std::int64_t{kScaleReach}})) {}

    LONG YOf(LONG value) const {
        return platform::SaturateToInt(kScaleCenter - static_cast<double>((value - m_center) * kScaleReach) /
                                                          static_cast<double>(m_span));
    }

private:
    std::int64_t m_center;
    std::int64_t m_span;
};

}  // namespace

void CZOrderManipulator::OnDragStarted() {
    m_lowest = m_selector->GetZOrderMin();
    m_highest = m_selector->GetZOrderMax();
    Repaint();
}

void CZOrderManipulator::OnCompleted(LONG value) {
    NotifyZMove(SCMN_ZMOVEITEMS, value, kOneItem);
    NotifyZMove(SCMN_ZORDERCHANGING, value, kClosing);
}

void CZOrderManipulator::NotifyZMove(UINT code, LONG zOrder, std::uint32_t count) const {
    const SCMNITEM item{GetItem(m_item, SCIF_ALL), zOrder};
    SendNotification(SCMNITEMS{{m_window, 0, code}, count, &item});
}

void CZOrderManipulator::DrawGauge(engine::IBitmap& target, platform::Dc& dc) const {
    const LONG current = GetValue();
    const CScale scale(m_lowest, m_highest, current);
    const LONG top = scale.YOf(m_highest);
    const LONG bottom = scale.YOf(m_lowest);
    const LONG mark = scale.YOf(current);

    CGauge gauge(target, dc, kLayout, m_press, std::to_string(current));
    gauge.Outline(kScaleFrame);
    gauge.Tint({kScale.left, kScale.top, kScale.right, top}, kUnusedColor, kBandAlpha);
    gauge.Tint({kScale.left, top, kScale.right, bottom}, kUsedColor, kBandAlpha);
    gauge.Tint({kScale.left, bottom, kScale.right, kScale.bottom}, kUnusedColor, kBandAlpha);
    for (const LONG y : {top, bottom}) gauge.Fill({kScale.left, y, kLabelRight, y + 1}, platform::kBlack);

    const auto label = [&](LONG y, const std::string& text) {
        gauge.Write({kLabelLeft, y, kLabelRight, y + kLabelHeight}, text, kLabelFontHeight, platform::TextLayout::Left);
    };
    label(top - kLabelHeight, "MAX: " + std::to_string(m_highest));
    label(bottom + 1, "MIN: " + std::to_string(m_lowest));
    gauge.Fill({kScale.left, mark - 1, kScale.right, mark + 2}, kMarkColor);
}
