#include "rulers/RulerStrategy.h"

#include <array>

#include "framework/Gfx.h"
#include "rulers/RulerDrawing.h"

namespace {

constexpr std::array kSteps{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr LONG kTickSpacing = 10;  // client pixels, at least
constexpr LONG kLabelIndent = 2;
constexpr COLORREF kOriginColor = platform::MakeColor(255, 0, 0);

// The largest step serves when none is large enough.
LONG StepFor(tGraduationFactor factor, LONG spacing, float zoom) {
    return *std::find_if(kSteps.begin(), kSteps.end() - 1, [&](double step) {
        return step * factor.pixels * zoom >= static_cast<double>(spacing) * factor.units;
    });
}

}  // namespace

tGraduationSteps CalcGraduationSizes(tGraduationFactor factor, LONG labelWidth, float zoom) {
    return {StepFor(factor, labelWidth, zoom), StepFor(factor, kTickSpacing, zoom)};
}

LONG CRulerStrategy::LabelWidth() {
    constexpr LONG kWidestValue = -99999;
    constexpr LONG kGap = 5;
    const auto widthOn = [this](Axis axis) {
        return RulerTextDc({}, axis).GetTextExtent(GetTextFromValue(kWidestValue)).cx;
    };
    if (!m_labelWidth) m_labelWidth = std::min(widthOn(Axis::X), widthOn(Axis::Y)) + kGap;
    return *m_labelWidth;
}

void CRulerStrategy::GraduateRule(const tRullerCanvas& ruler, Axis axis, const ISceneScroller& scroller,
                                  LONG sceneLength) {
    const tGraduationFactor factor = GetGraduationFactor(sceneLength);
    const tGraduationSteps steps = CalcGraduationSizes(factor, LabelWidth(), scroller.GetZoom());
    if (steps.tick * factor.UnitLength(scroller.GetZoom()) < 1) return;

    const SIZE size = OnAxis(axis, SizeOf(ruler.bitmap));
    const LONG foot = size.cy - 2;
    const LONG shortTickEnd = size.cy / 4 * 3;
    // One tick more on either side makes up for the rounding of the conversions.
    const auto tickNear = [&](LONG client, LONG offset) {
        const LONG scene = platform::SaturatedSum(ToScene(scroller, axis, client), offset);
        return (std::int64_t{factor.ToUnits(scene)} / steps.tick + offset) * steps.tick;
    };
    platform::Dc dc = RulerTextDc(ruler.dc, axis);
    for (std::int64_t value = tickNear(0, -1), last = tickNear(size.cx, 1); value <= last; value += steps.tick) {
        const LONG along = ToClient(scroller, axis, factor.ToPixels(value));
        if (along < 0 || along >= size.cx) continue;
        const bool labelled = value % steps.label == 0;
        dc.pen = value == 0 ? kOriginColor : ruler.dc.pen;
        dc.Line(PointOn(axis, along, foot), PointOn(axis, along, labelled ? -1 : shortTickEnd));
        if (labelled) dc.TextOut(PointOn(axis, along + kLabelIndent), GetTextFromValue(platform::Saturate(value)));
    }
}
