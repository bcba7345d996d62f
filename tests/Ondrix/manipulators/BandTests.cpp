#include "ToolsFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Band = ToolsFixture;

TEST_F(Band, AClickOnTheGroundUnselectsAndReportsItsOwnPoint) {
    Select({a});
    User().Move({500, 500}).Click(kLeft, kOnGround).Run();
    const SCMNCLICK click = notifications.at(0).click;
    EXPECT_EQ(std::tuple(click.flags, click.clientPoint, click.scenePoint),
              std::tuple(MK_LBUTTON, kOnGround, POINT{10, 10}));
    EXPECT_THAT(Selection(), IsEmpty());
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_CLICKBACKGROUND));

    User().Hold(VK_SHIFT).Click(kRight, kOnGround).Run();
    EXPECT_EQ(notifications.at(0).click.flags, MK_RBUTTON | MK_SHIFT);
}

TEST_F(Band, SelectsWhatItTouchesAndWithControlToggles) {
    const ItemHandle b = Insert({300, 100, 350, 150}, 1);
    const ItemHandle hidden = Insert(RECT{20, 20, 30, 30});
    Send(SCM_SHOWITEM, false, hidden);
    const auto both = [&] {
        EXPECT_THAT(Selection(), ElementsAre(b, a));
        EXPECT_EQ(AskItem(SCM_GETITEMFOCUS), b);
    };
    User().Down(kLeft, kOnGround).Move({400, 170}).Then(both).Move({380, 170}).Up(kLeft).Run();
    EXPECT_THAT(Selection(), ElementsAre(a));

    User().Hold(VK_CONTROL).Drag(kLeft, {500, 300}, kOnGround).Up(kLeft).Run();
    EXPECT_THAT(Selection(), ElementsAre(b));
    TakeCodes();
    User().Drag(kLeft, kOnGround, {95, 75}).Type(VK_ESCAPE).Up(kLeft).Run();
    EXPECT_THAT(Selection(), IsEmpty());
    EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Band, IsAbortedWhenAnotherWindowHoldsTheCapture) {
    const HWND other = platform::CreateWindow({kTestWindowClass});
    platform::SetCapture(other);
    Select({a});
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, platform::MakePointParam(kOnGround));
    EXPECT_EQ(platform::GetCapture(), other);
    EXPECT_THAT(Selection(), IsEmpty());
    platform::DestroyWindow(other);
    User().Run();
    EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Band, ShowsOnTheRulersAndLeavesNoTrail) {
    const auto dotted = [&](POINT point) { return ClientPixel(point) != ClientPixel(point + POINT{1, 0}); };
    const POINT onTopRuler{425, -3};
    const POINT onLeftRuler{-3, 305};
    const auto shown = [&] {
        EXPECT_TRUE(dotted({450, 499}));
        EXPECT_FALSE(dotted({450, 399}));
        EXPECT_EQ(WindowPixel(onTopRuler), platform::MakeColor(254, 206, 206));
        EXPECT_EQ(WindowPixel(onLeftRuler), platform::MakeColor(254, 206, 206));
    };
    // A repaint between two moves has wiped the band out already.
    const auto repaint = [&] { platform::RedrawWindow(window); };
    User()
        .Down(kLeft, {400, 300})
        .Move({500, 400})
        .Then(repaint)
        .Move({550, 400})
        .Move({600, 500})
        .Then(shown)
        .Up(kLeft)
        .Run();
    EXPECT_FALSE(dotted({450, 499}));
    EXPECT_EQ(WindowPixel(onTopRuler), platform::kWhite);
}

TEST_F(Band, ScrollsAtTheBorderAndKeepsItsAnchorInTheScene) {
    SetZoom(2);
    User().Drag(kLeft, {190, 190}, {1000, 210}).Move({1000, 210}).Up(kLeft).Run();
    EXPECT_EQ(ScrollPosition(), (POINT{240, 0}));
    EXPECT_THAT(Selection(), ElementsAre(a));
}

}  // namespace
