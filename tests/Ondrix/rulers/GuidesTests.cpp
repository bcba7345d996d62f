#include "ToolsFixture.h"

namespace {

using platform::Cursor;

class GuideLines : public ToolsFixture {
protected:
    GuideLines() { Send(SCM_SETGUIDESCOLOR, 0, kBlue); }

    // At scene x 400, which is client x 480.
    GuideHandle MakeVertical() {
        User().Click(kLeft, {480, -5}).Run();
        return Guides()->GetVGuide(480);
    }
};

TEST_F(GuideLines, ComeFromClicksOnTheRulersAndShowAsMarkersWhileHidden) {
    User().Click(kLeft, {-5, -5}).Hold(VK_CONTROL).Click(kLeft, {300, -5}).Release(VK_CONTROL).Run();
    EXPECT_EQ(Guides()->GetVGuide(-5), GuideHandle::None);
    EXPECT_EQ(Guides()->GetVGuide(300), GuideHandle::None);

    EXPECT_EQ(Guides()->GetPos(MakeVertical()), 400);
    User().Click(kLeft, {-5, 300}).Run();
    EXPECT_EQ(ClientPixel({480, 599}), kBlue);
    EXPECT_EQ(ClientPixel({799, 300}), kBlue);

    Send(SCM_SHOWGUIDES, false);
    EXPECT_EQ(std::pair(ClientPixel({480, 4}), ClientPixel({4, 300})), std::pair(kBlue, kBlue));
    EXPECT_NE(ClientPixel({480, 5}), kBlue);
    EXPECT_EQ(Guides()->GetVGuide(480), GuideHandle::None);
    Send(SCM_DELALLGUIDES);
    EXPECT_NE(ClientPixel({480, 4}), kBlue);
}

TEST_F(GuideLines, ProposeTheNearestAndOfEqualsTheNewest) {
    for (const LONG x : {110, 90, 112}) Guides()->CreateVGuide(x);
    EXPECT_EQ(Guides()->ProposePoint({100, 7}), (POINT{90, 7}));
    EXPECT_EQ(Guides()->ProposePoint({126, 7}), (POINT{112, 7}));
    EXPECT_EQ(Guides()->ProposePoint({127, 110}), std::nullopt);
}

TEST_F(GuideLines, AreGrabbedWithinFourPixelsAndAClickLeavesThem) {
    const GuideHandle guide = MakeVertical();
    User().Move({485, 300}).Run();
    EXPECT_EQ(ShownCursor(), Cursor::Arrow);
    User().Move({484, 300}).Run();
    EXPECT_EQ(ShownCursor(), Cursor::SizeWE);

    User().Click(kLeft, {476, 300}).Run();
    EXPECT_EQ(Guides()->GetPos(guide), 400);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(GuideLines, SnapToItemEdgesAndGoWhenDroppedOutOfSight) {
    const GuideHandle guide = MakeVertical();
    User().Down(kLeft, {480, 300}).Move({294, 300}).Up(kLeft).Run();
    EXPECT_EQ(Guides()->GetPos(guide), 200);
    User().Hold(VK_MENU).Down(kLeft, {280, 300}).Move({294, 300}).Up(kLeft).Release(VK_MENU).Run();
    EXPECT_EQ(Guides()->GetPos(guide), 214);
    User().Down(kLeft, {294, 300}).Move({799, 300}).Up(kLeft).Run();
    EXPECT_EQ(Guides()->GetPos(guide), 719);
    User().Down(kLeft, {799, 300}).Move({800, 300}).Up(kLeft).Run();
    EXPECT_FALSE(Guides()->DeleteGuide(guide));
}

TEST_F(GuideLines, LeaveThePixelsAsTheyWereOnEscape) {
    User().Click(kLeft, {-5, 300}).Run();
    const std::vector<COLORREF> before = Picture();
    const auto dragging = [&] {
        EXPECT_EQ(ClientPixel({400, 405}), kGreen);
        EXPECT_EQ(ClientPixel({400, 350}), platform::kWhite);
        EXPECT_NE(WindowPixel({-2, 405}), platform::kWhite) << "the label's shadow";
    };
    User().Down(kLeft, {400, 300}).Move({400, 350}).Move({400, 405}).Then(dragging).Type(VK_ESCAPE).Up(kLeft).Run();
    EXPECT_TRUE(Picture() == before);
}

}  // namespace
