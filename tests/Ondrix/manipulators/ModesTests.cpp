// The editing modes, and the tools that have a mode to themselves: hand, rollover and zoom.

#include "ToolsFixture.h"

namespace {

using platform::Cursor;
using testing::ElementsAre;
using testing::IsEmpty;

class Modes : public ToolsFixture {
protected:
    auto Is(eSceneMode mode, Cursor cursor) {
        return [this, mode, cursor] { EXPECT_EQ(std::pair(Mode(), ShownCursor()), std::pair(mode, cursor)); };
    }
};

TEST_F(Modes, FollowTheKeysThatAreHeld) {
    const auto moving = Is(eSceneMode::Move, Cursor::Arrow);
    User().Move(kOnGround).Hold(VK_SPACE).Then(Is(eSceneMode::Scroll, Cursor::OpenHand)).Run();
    User().Hold('H').Release(VK_SPACE).Then(Is(eSceneMode::Rollover, Cursor::Rollover)).Release('H').Then(moving).Run();
    User().Hold(VK_CONTROL).Then(moving).Release(VK_CONTROL).Run();

    Send(SCM_SETMODE, eSceneMode::ZoomIn);
    User().Hold(VK_CONTROL).Then(Is(eSceneMode::ZoomOut, Cursor::ZoomOut)).Run();
    User().Release(VK_CONTROL).Then(Is(eSceneMode::ZoomIn, Cursor::ZoomIn)).Run();

    User().Hold(VK_CONTROL).Queue({platform::InputKind::Interrupt}).Queue({platform::InputKind::FocusIn}).Run();
    EXPECT_EQ(Mode(), eSceneMode::ZoomIn) << "the key was released in a menu";

    for (const UINT message : {WM_ACTIVATE, WM_KILLFOCUS}) {
        Gesture(window).Hold(VK_SPACE).Run();
        Send(message, WA_ACTIVE);
        EXPECT_EQ(Mode(), eSceneMode::ZoomIn);
    }
}

TEST_F(Modes, StayAsTheyAreDuringADrag) {
    SetZoom(2);
    User()
        .Hold(VK_SPACE)
        .Down(kLeft, {400, 300})
        .Release(VK_SPACE)
        .Then([&] { Send(SCM_SETMODE, eSceneMode::ZoomIn); })
        .Move({300, 260})
        .Then(Is(eSceneMode::Scroll, Cursor::ClosedHand))
        .Up(kLeft)
        .Then(Is(eSceneMode::Move, Cursor::Arrow))
        .Run();
    EXPECT_EQ(ScrollPosition(), (POINT{50, 20}));
}

TEST_F(Modes, HandKeepsWhatItScrolledAndWorksAfterALostCapture) {
    SetZoom(2);
    Send(SCM_SETMODE, eSceneMode::Scroll);
    User().Down(kRight, {400, 300}).Move({380, 300}).Queue({platform::InputKind::Interrupt}).Run();
    User().Down(kLeft, {400, 300}).Move({380, -900}).Type(VK_ESCAPE).Up(kLeft).Run();
    EXPECT_EQ(ScrollPosition(), (POINT{20, 180}));
    EXPECT_THAT(notifications, IsEmpty());
}

TEST_F(Modes, RolloverSwitchesPicturesAndTakesNoPress) {
    SetItem({.item = a, .mask = SCIF_ROLLOVERPATH, .rolloverPath = WritePicture("over.png", kA.Size(), kBlue)});
    const auto shows = [&](COLORREF color) { return [this, color] { EXPECT_EQ(ClientPixel(kOnA), color); }; };
    User().Move(kOnA).Then(shows(kRed)).Hold('H').Then(shows(kBlue)).Move(kOnGround).Then(shows(kRed)).Run();
    User().Move(kOnA).Then(shows(kBlue)).Click(kLeft, kOnA).Release('H').Then(shows(kRed)).Run();
    EXPECT_THAT(Selection(), IsEmpty());
}

class Zooming : public ToolsFixture {
protected:
    Zooming() {
        Send(SCM_SETMODE, eSceneMode::ZoomIn);
        onNotify = [this](const Notification& asked) {
            const float factors[] = {2, 0.5F, asked.zoom.factor};
            SetZoom(zoom *= factors[static_cast<std::size_t>(asked.zoom.action)]);
        };
        paints = 0;
    }

    float zoom = 1;
};

TEST_F(Zooming, StepsRoundAClickInOnePaint) {
    User().Click(kLeft, {580, 460}).Run();
    EXPECT_EQ(notifications.at(0).zoom.action, ZoomAction::In);
    EXPECT_EQ(GetScrollBar(window, platform::Bar::Horizontal).page, 400);
    EXPECT_EQ(GetScrollBar(window, platform::Bar::Vertical).page, 300);
    EXPECT_EQ(ScrollPosition(), (POINT{240, 180}));
    EXPECT_EQ(paints, 1);

    User().DoubleClick(kLeft, {400, 300}).Run();
    EXPECT_EQ(zoom, 8);
    User().Hold(VK_CONTROL).Click(kLeft, {0, 0}).Run();
    EXPECT_EQ(notifications.back().zoom.action, ZoomAction::Out);
    EXPECT_EQ(ToScene({400, 300}), (POINT{390, 293}));
}

TEST_F(Zooming, FillsTheWindowWithABand) {
    const auto banded = [&] { EXPECT_NE(ClientPixel({300, 160}), ClientPixel({301, 160})); };
    User().Drag(kLeft, {180, 160}, {340, 220}).Then(banded).Up(kLeft).Run();
    EXPECT_EQ(notifications.at(0).zoom.action, ZoomAction::ByFactor);
    EXPECT_EQ(zoom, 5);
    EXPECT_EQ(ScrollPosition(), (POINT{100, 100}));
    EXPECT_EQ(paints, 1);
}

TEST_F(Zooming, GoesOnlyByThePartOfABandThatIsOnTheScene) {
    const std::vector<COLORREF> before = Picture();
    User().Drag(kLeft, {10, 10}, {70, 300}).Up(kLeft).Run();
    User().Drag(kLeft, {180, 160}, {340, 220}).Type(VK_ESCAPE).Up(kLeft).Run();
    User().Hold(VK_CONTROL).Drag(kLeft, {180, 160}, {340, 220}).Up(kLeft).Release(VK_CONTROL).Run();
    EXPECT_THAT(notifications, IsEmpty());
    EXPECT_TRUE(Picture() == before);

    User().Drag(kLeft, {10, 10}, {130, 210}).Up(kLeft).Run();
    EXPECT_EQ(zoom, 4);
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_ZOOMSCENE));
}

}  // namespace
