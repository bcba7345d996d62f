#pragma once

#include <optional>
#include <string>

#include "framework/Axis.h"
#include "scene/SceneInterfaces.h"

// So many ruler units for so many scene pixels. It stays a fraction, so that marks fall on exact pixels.
struct tGraduationFactor {
    LONG units = 1;
    LONG pixels = 1;  // 0 for percent of an empty scene

    LONG ToUnits(LONG scene) const {
        return pixels == 0 ? 0 : platform::Saturate(std::int64_t{scene} * units / pixels);
    }
    LONG ToPixels(std::int64_t value) const { return platform::Saturate(value * pixels / units); }
    // The room that one unit takes on the screen.
    double UnitLength(float zoom) const { return double{zoom} * pixels / units; }
};

// In ruler units. Labels fall on ticks only.
struct tGraduationSteps {
    LONG label = 1;
    LONG tick = 1;

    bool operator==(const tGraduationSteps&) const = default;
};

// The smallest round steps that keep labels of that width, and ticks, apart on the screen.
tGraduationSteps CalcGraduationSizes(tGraduationFactor factor, LONG labelWidth, float zoom);

// A unit for the rulers, and the graduation that follows from it.
class CRulerStrategy {
public:
    virtual ~CRulerStrategy() = default;

    virtual std::string GetTextFromValue(LONG value) const = 0;
    virtual tGraduationFactor GetGraduationFactor(LONG sceneLength) const = 0;

    // Draws the ticks and labels of one ruler, with its pen and text colour.
    void GraduateRule(const tRullerCanvas& ruler, Axis axis, const ISceneScroller& scroller, LONG sceneLength);

private:
    LONG LabelWidth();

    std::optional<LONG> m_labelWidth;
};

class CRulerPixelStrategy final : public CRulerStrategy {
public:
    std::string GetTextFromValue(LONG value) const override { return std::to_string(value); }
    tGraduationFactor GetGraduationFactor(LONG) const override { return {}; }
};

class CRulerPercentStrategy final : public CRulerStrategy {
public:
    std::string GetTextFromValue(LONG value) const override { return std::to_string(value) + '%'; }
    tGraduationFactor GetGraduationFactor(LONG sceneLength) const override { return {kWhole, sceneLength}; }

private:
    static constexpr LONG kWhole = 100;
};
