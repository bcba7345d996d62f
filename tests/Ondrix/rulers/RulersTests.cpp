#include "ToolsFixture.h"
#include "rulers/RulerStrategy.h"

namespace {

using namespace std::chrono_literals;
using platform::kBlack;
using platform::kWhite;

TEST(RulerSteps, KeepLabelsAndTicksApart) {
    constexpr LONG kLabelWidth = 45;
    const tGraduationFactor pixels = CRulerPixelStrategy().GetGraduationFactor(400);
    const tGraduationFactor percent = CRulerPercentStrategy().GetGraduationFactor(400);
    EXPECT_EQ(CalcGraduationSizes(pixels, kLabelWidth, 1), (tGraduationSteps{50, 10}));
    EXPECT_EQ(CalcGraduationSizes(pixels, kLabelWidth, 0.25F), (tGraduationSteps{200, 50}));
    EXPECT_EQ(CalcGraduationSizes(pixels, kLabelWidth, 4), (tGraduationSteps{20, 5}));
    EXPECT_EQ(CalcGraduationSizes(percent, kLabelWidth, 1), (tGraduationSteps{20, 5}));
    EXPECT_EQ(CalcGraduationSizes(pixels, kLabelWidth, 1e-6F), (tGraduationSteps{10000, 10000}));
}

class Rulers : public ToolsFixture {
protected:
    // Rows of the top ruler and columns of the left one.
    static constexpr LONG kTickFoot = -2;
    static constexpr LONG kOuterEdge = -15;
};

TEST_F(Rulers, MarkTheSceneWhereverItIs) {
    Send(SCM_SETRULERSCOLORS, kGreen, kBlue);
    Send(SCM_SETSCENEAREACOLOR, 0, kRed);
    EXPECT_EQ(WindowPixel({-5, -5}), kRed);
    for (const Axis axis : kAxes) {
        const auto at = [&](LONG scene, LONG across) {
            return WindowPixel(PointOn(axis, Along(axis, kSceneOrigin) + scene, across));
        };
        EXPECT_EQ(at(0, kOuterEdge), kRed);
        EXPECT_EQ(at(100, kOuterEdge), kBlue);
        EXPECT_EQ(at(40, kOuterEdge), kGreen);
        EXPECT_EQ(at(40, kTickFoot), kBlue);
        EXPECT_EQ(at(41, kTickFoot), kGreen);
        EXPECT_EQ(at(41, -1), kBlue);
    }

    SetZoom(4);
    Send(WM_HSCROLL, MakeScrollParam(platform::ScrollRequest::ThumbPosition, 93));
    EXPECT_EQ(WindowPixel({8, kTickFoot}), kBlue) << "95";
    EXPECT_EQ(WindowPixel({28, kOuterEdge}), kBlue) << "100";
}

TEST_F(Rulers, CountInPercentOfEachSide) {
    EXPECT_EQ(Send(SCM_SETRULERMETRIC, 0, RulerMetric::Percent), 1);
    EXPECT_EQ(Send(SCM_SETRULERMETRIC, 0, 2), 0);
    RulerMetric metric{};
    Send(SCM_GETRULERMETRIC, 0, &metric);
    EXPECT_EQ(metric, RulerMetric::Percent);
    EXPECT_EQ(Service<ISceneRuller>()->GetTextFromBitmapValue(-160, Axis::X), "-25%");
    EXPECT_EQ(Service<ISceneRuller>()->GetTextFromBitmapValue(160, Axis::Y), "33%");
    EXPECT_EQ(WindowPixel({720, kOuterEdge}), kBlack) << "100%";
    EXPECT_EQ(WindowPixel({kOuterEdge, 540}), kBlack) << "100%";
}

TEST_F(Rulers, PaintAtAnySizeAndZoom) {
    for (const RulerMetric metric : {RulerMetric::Pixels, RulerMetric::Percent}) {
        Send(SCM_SETRULERMETRIC, 0, metric);
        for (const SIZE scene : {SIZE{1, 1}, SIZE{30000, 2}, SIZE{0, 0}}) {
            SetSceneSize(scene);
            for (const float zoom : {1e-30F, 1e-4F, 1e30F, 1.0F}) SetZoom(zoom);
        }
    }
    EXPECT_EQ(Service<ISceneRuller>()->GetTextFromBitmapValue(5, Axis::X), "0%");
    EXPECT_EQ(WindowPixel({400, kTickFoot}), kWhite) << "an empty scene has no percent ticks";
    platform::MoveWindow(window, {0, 0, 9, 9});
    User().Run();
}

TEST_F(Rulers, GiveTheirRoomBackWhenHidden) {
    EXPECT_EQ(platform::GetClientArea(window), (RECT{15, 15, 815, 615}));
    Send(SCM_ENABLERULER, false);
    EXPECT_EQ(platform::GetClientArea(window), (RECT{0, 0, 815, 615}));
    EXPECT_EQ(ClientPixel({5, 100}), kBlack) << "the scene area";
}

TEST_F(Rulers, FollowThePointerAndTheSelection) {
    const POINT onTopMark{325, -3};
    const POINT onLeftMark{-3, 405};
    User().Move({325, 405}).Run();
    desktop.Advance(50ms);
    EXPECT_EQ(std::pair(WindowPixel(onTopMark), WindowPixel(onLeftMark)), std::pair(kBlack, kBlack));
    User().Queue({platform::InputKind::Leave}).Run();
    desktop.Advance(50ms);
    EXPECT_EQ(std::pair(WindowPixel(onTopMark), WindowPixel(onLeftMark)), std::pair(kWhite, kWhite));

    User().Click(kLeft, kOnA).Run();
    EXPECT_EQ(WindowPixel({275, kTickFoot}), platform::MakeColor(0xBE, 0xCE, 0xBE));
}

TEST_F(Rulers, ReportADoubleClickOnlyWithControl) {
    User().DoubleClick(kLeft, {300, -5}).Hold(VK_CONTROL).DoubleClick(kLeft, {-5, 300}).Run();
    EXPECT_THAT(TakeCodes(), testing::ElementsAre(SCMN_DBLCLKRULER));
}

}  // namespace
