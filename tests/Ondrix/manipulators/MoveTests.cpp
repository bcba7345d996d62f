#include "ToolsFixture.h"

namespace {

using platform::InputKind;
using testing::ElementsAre;
using testing::IsEmpty;

class Moving : public ToolsFixture {
protected:
    POINT PositionOfA() { return RectOf(a).TopLeft(); }

    // Where a whole drag from `kOnA` leaves the picture, which then goes back.
    POINT DragTo(POINT to, UINT key = 0) {
        User().Hold(key).Drag(kLeft, kOnA, to).Up(kLeft).Release(key).Run();
        const POINT position = PositionOfA();
        MoveTo(a, kA.TopLeft());
        return position;
    }
};

TEST_F(Moving, ReportsTheWholeSelectionOnceWithRepaintingOff) {
    const ItemHandle b = Insert({300, 300, 310, 310}, 7);
    Select({a, b});
    onNotify = [&](const Notification&) { EXPECT_EQ(redrawLocks, 1); };
    User()
        .Down(kLeft, kOnA)
        .Move({200, 170})
        .Then([&] { EXPECT_EQ(RectOf(a), kA) << "the move that starts the drag is swallowed"; })
        .Move({220, 190})
        .Then([&] { EXPECT_EQ(ShownCursor(), platform::Cursor::SizeAll); })
        .Up(kLeft)
        .Run();

    ASSERT_EQ(notifications.size(), 1U);
    const Notification& moved = notifications[0];
    EXPECT_EQ(moved.code, SCMN_MOVEITEMS);
    ASSERT_EQ(moved.count, 2U);
    EXPECT_EQ(std::tuple(moved.items[0].item, moved.items[0].x, moved.items[0].y, moved.items[0].zOrder),
              std::tuple(b, 330, 320, 7));
    EXPECT_EQ(moved.items[1].rect, (RECT{130, 120, 230, 170}));
    EXPECT_EQ(ShownCursor(), platform::Cursor::Arrow);
}

TEST_F(Moving, KeepsToOneAxisWithShift) {
    EXPECT_EQ(DragTo({200, 160}, VK_SHIFT), (POINT{110, 100}));
    EXPECT_EQ(DragTo({200, 159}, VK_SHIFT), (POINT{100, 89}));
}

TEST_F(Moving, SnapsToTheGuideThatPullsLeastUnlessAltIsHeld) {
    User().Click(kLeft, {-10, 192}).Run();  // on the left ruler: a guide at y 132
    EXPECT_EQ(DragTo({220, 190}), (POINT{130, 132}));
    EXPECT_EQ(DragTo({220, 190}, VK_MENU), (POINT{130, 120}));
    EXPECT_EQ(DragTo({220, 188}), (POINT{130, 132})) << "14 away";
    EXPECT_EQ(DragTo({220, 187}), (POINT{130, 117})) << "15 away";

    Guides()->CreateHGuide(167);
    EXPECT_EQ(DragTo({220, 190}), (POINT{130, 117})) << "the bottom edge is 3 from its guide";
    EXPECT_EQ(DragTo({220, 187}), (POINT{130, 117})) << "it lies on it";
    EXPECT_EQ(DragTo({220, 202}), (POINT{130, 132}));
    Send(SCM_SHOWGUIDES, false);
    EXPECT_EQ(DragTo({220, 190}), (POINT{130, 120}));
}

TEST_F(Moving, EndsOrIsUndoneHoweverTheDragStops) {
    struct Ending {
        const char* name;
        bool completes;
        std::function<void(Gesture&)> script;
    };
    const Ending endings[] = {
        {"Enter", true, [](Gesture& user) { user.Type(VK_RETURN); }},
        {"the other button", true, [](Gesture& user) { user.Down(kRight).Up(kRight); }},
        {"Escape", false, [](Gesture& user) { user.Type(VK_ESCAPE); }},
        {"Escape with Alt", false, [](Gesture& user) { user.Hold(VK_MENU).Type(VK_ESCAPE).Release(VK_MENU); }},
        {"lost capture", false, [](Gesture& user) { user.Then(platform::ReleaseCapture); }},
        {"lost focus", false, [](Gesture& user) { user.Queue({InputKind::FocusOut}); }},
        {"lost release", false,
         [](Gesture& user) {
             user.Queue({InputKind::Move, {9, 9}, 0, platform::HeldKeys{}});
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Gesture user = User();
        ending.script(user.Drag(kLeft, kOnA, {220, 190}));
        user.Move({400, 400}).Up(kLeft).Run();
        EXPECT_EQ(PositionOfA(), ending.completes ? (POINT{130, 120}) : kA.TopLeft());
        EXPECT_EQ(TakeCodes(), std::vector<UINT>(ending.completes ? 1 : 0, SCMN_MOVEITEMS));
        MoveTo(a, kA.TopLeft());
    }
}

TEST_F(Moving, IsReportedWhenAButtonHeldFromBeforeEndsIt) {
    User().Down(kRight, {-5, -5}).Drag(kLeft, kOnA, {220, 190}).Up(kRight).Up(kLeft).Run();
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_MOVEITEMS));
}

TEST_F(Moving, HoldsNothingAfterAnException) {
    const auto fail = [] { throw std::runtime_error("thrown in mid-drag"); };
    EXPECT_THROW(User().Drag(kLeft, kOnA, {220, 190}).Then(fail).Up(kLeft).Run(), std::runtime_error);
    User().Run();
    EXPECT_EQ(RectOf(a), kA);

    onNotify = [&](const Notification&) { fail(); };
    EXPECT_THROW(User().Drag(kLeft, kOnA, {220, 190}).Up(kLeft).Run(), std::runtime_error);
    User().Run();
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_MOVEITEMS));
}

TEST_F(Moving, ReportsWhatItMovedWhateverBecomesOfTheSelection) {
    const ItemHandle deleted = Insert(RECT{300, 300, 310, 310});
    const ItemHandle bystander = Insert(RECT{400, 400, 410, 410});
    Select({a, deleted});
    const auto interfere = [&] {
        Send(SCM_DELETEITEM, true, deleted);
        Select({bystander});
    };
    User().Drag(kLeft, kOnA, {220, 190}).Then(interfere).Up(kLeft).Run();
    EXPECT_THAT(notifications.at(0).items, ElementsAre(testing::Field(&SCMITEM::item, a)));

    notifications.clear();
    User().Drag(kLeft, {220, 190}, kOnA).Then([&] { Send(SCM_DELETEITEM, true, a); }).Up(kLeft).Run();
    EXPECT_THAT(notifications, IsEmpty());
}

TEST_F(Moving, SurvivesTheLossOfItsItemAndOfItsWindow) {
    Gesture(window)
        .Drag(kLeft, kOnA, {220, 190})
        .Then([&] { Send(SCM_DELETEITEM, true, a); })
        .Move({230, 190})
        .Then([&] { platform::DestroyWindow(window); })
        .Run();
    EXPECT_THAT(notifications, IsEmpty());
    EXPECT_EQ(platform::GetCapture(), HWND::None);
}

TEST_F(Moving, ScrollsByTheDistanceOutsideTheWindow) {
    SetZoom(2);
    User().Drag(kLeft, {210, 210}, {820, 210}).Move({820, 210}).Up(kLeft).Run();
    EXPECT_EQ(ScrollPosition(), (POINT{20, 0}));
    EXPECT_EQ(PositionOfA(), (POINT{415, 100}));
}

TEST_F(Moving, IsAClickWithinTheDragDistance) {
    const ItemHandle b = Insert(RECT{300, 300, 310, 310});
    Select({a, b});
    User().Drag(kLeft, kOnA, {194, 166}).Up(kLeft).Run();
    EXPECT_THAT(Selection(), ElementsAre(a));
    EXPECT_THAT(TakeCodes(), IsEmpty());
    EXPECT_EQ(DragTo({195, 170}), (POINT{105, 100}));

    // Also just outside the window.
    MoveTo(a, {-80, 100});
    TakeCodes();
    User().Drag(kLeft, {1, 170}, {-1, 170}).Up(kLeft).Run();
    EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Moving, DoesNotStartFromAPressThatUnselectsOrIsCancelled) {
    Select({a});
    EXPECT_EQ(DragTo({220, 190}, VK_CONTROL), kA.TopLeft());
    User().Down(kLeft, kOnA).Down(kRight).Move({220, 190}).Move({230, 190}).Up(kRight).Up(kLeft).Run();
    EXPECT_EQ(RectOf(a), kA);
    EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Moving, ReportsADoubleClickAndFramesTheFocusItem) {
    User().Hold(VK_SHIFT).DoubleClick(kLeft, kOnA).Release(VK_SHIFT).Run();
    ASSERT_EQ(notifications.size(), 1U);
    const Notification& clicked = notifications[0];
    EXPECT_EQ(std::tuple(clicked.code, clicked.click.flags, clicked.items[0].item, clicked.items[0].type),
              std::tuple(SCMN_DBLCLICKITEM, MK_LBUTTON | MK_SHIFT, a, "PNG"));
    EXPECT_EQ(clicked.click.clientPoint, kOnA);
    EXPECT_EQ(clicked.click.scenePoint, (POINT{110, 110}));

    EXPECT_NE(ClientPixel({190, 160}), ClientPixel({191, 160}));
    Send(WM_KILLFOCUS);
    EXPECT_EQ(ClientPixel({190, 160}), ClientPixel({191, 160}));
}

}  // namespace
