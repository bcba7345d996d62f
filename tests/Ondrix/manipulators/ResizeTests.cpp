#include "ToolsFixture.h"

namespace {

using platform::Cursor;

class Resizing : public ToolsFixture {
protected:
    static constexpr POINT kLeftHandle{180, 185};
    static constexpr POINT kRightHandle{280, 185};
    static constexpr POINT kTopLeftHandle{180, 160};
    static constexpr POINT kBottomRightHandle{280, 210};

    Resizing() {
        Send(SCM_SETMODE, eSceneMode::Resize);
        Select({a});
    }

    // The one record that a whole drag reports.
    SCMNITEM Resize(POINT from, POINT to, UINT key = 0) {
        notifications.clear();
        User().Hold(key).Down(kLeft, from).Move(to).Up(kLeft).Release(key).Run();
        SCMNITEM reported = notifications.at(0).items.at(0);
        EXPECT_THAT(TakeCodes(), testing::ElementsAre(SCMN_SCALEITEMS));
        return reported;
    }
};

TEST_F(Resizing, MovesTheEdgesOfTheDraggedHandle) {
    Guides()->CreateVGuide(400);
    const struct {
        POINT from;
        POINT to;
        UINT key;
        RECT rect;
        float width;
        float height;
    } cases[] = {
        {kRightHandle, {330, 185}, 0, {100, 100, 250, 150}, 150, 100},
        {kRightHandle, {330, 300}, VK_SHIFT, {100, 100, 250, 150}, 150, 100},
        {kLeftHandle, {330, 185}, 0, {250, 100, 200, 150}, -50, 100},
        {{230, 160}, {0, 110}, 0, {100, 50, 200, 150}, 100, 200},
        {{180, 210}, {130, 235}, 0, {50, 100, 200, 175}, 150, 150},
        {kBottomRightHandle, {330, 215}, VK_SHIFT, {100, 100, 250, 175}, 150, 150},
        {kTopLeftHandle, {170, 110}, VK_SHIFT, {0, 50, 200, 150}, 200, 200},
        {kBottomRightHandle, {330, 160}, VK_SHIFT, {100, 100, 250, 100}, 150, 0},
        {kRightHandle, {470, 185}, 0, {100, 100, 400, 150}, 300, 100},
        {kRightHandle, {470, 185}, VK_MENU, {100, 100, 390, 150}, 290, 100},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        SetItem({.item = a, .mask = SCIF_RECT, .rect = kA});
        const SCMNITEM item = Resize(row.from, row.to, row.key);
        EXPECT_EQ(item.rect, row.rect);
        EXPECT_FLOAT_EQ(item.width, row.width);
        EXPECT_FLOAT_EQ(item.height, row.height);
        EXPECT_EQ(item.opacity, 0) << "the flag for a clamped size";
    }
}

TEST_F(Resizing, ScalesAllItemsTogetherMirroredOnesToo) {
    const ItemHandle b = Insert(RECT{300, 100, 350, 150});
    SetItem({.item = b, .mask = SCIF_SIZE, .width = -100, .height = 100});
    Select({a, b});
    User().Down(kLeft, {380, 185}).Move({480, 185}).Up(kLeft).Run();
    EXPECT_EQ(RectOf(a), (RECT{100, 100, 250, 150}));
    EXPECT_EQ(RectOf(b), (RECT{400, 100, 325, 150}));
}

TEST_F(Resizing, ClampsToTheHostsLimitsAtTheReleaseAndSaysSo) {
    const SCMITEM upper{.x = 10, .width = 120, .height = 500, .opacity = 100};
    Send(SCM_SETITEMLIMITS, ItemLimit::Upper, &upper);
    const auto unclamped = [&] { EXPECT_EQ(GetItem(a).width, 150); };
    User().Down(kLeft, kRightHandle).Move({330, 185}).Then(unclamped).Up(kLeft).Run();
    EXPECT_EQ(notifications.at(0).items.at(0).width, 120);
    EXPECT_EQ(notifications.at(0).items.at(0).opacity, 1);
    EXPECT_EQ(GetItem(a).opacity, 100);
    EXPECT_EQ(Resize({300, 185}, {290, 185}).opacity, 0);
}

TEST_F(Resizing, ClampsAndReportsAnItemThatWasUnselectedMeanwhile) {
    const SCMITEM upper{.width = 120, .height = 120};
    Send(SCM_SETITEMLIMITS, ItemLimit::Upper, &upper);
    User().Drag(kLeft, kRightHandle, {330, 185}).Then([&] { Select({}); }).Up(kLeft).Run();
    EXPECT_EQ(notifications.at(0).items.at(0).width, 120);
}

TEST_F(Resizing, GivesTheExactPercentsBackOnEscape) {
    SetItem({.item = a, .mask = SCIF_SIZE, .width = 33.33F, .height = 100});
    User().Down(kLeft, kLeftHandle).Move({100, 185}).Type(VK_ESCAPE).Up(kLeft).Run();
    EXPECT_EQ(RectOf(a), (RECT{100, 100, 133, 150}));
    EXPECT_EQ(GetItem(a).width, 33.33F);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(Resizing, ShowsItsFrameAndCursorsInItsOwnModeOnly) {
    const std::pair<POINT, Cursor> handles[] = {
        {kTopLeftHandle, Cursor::SizeNWSE}, {{230, 210}, Cursor::SizeNS}, {{280, 160}, Cursor::SizeNESW},
        {{284, 189}, Cursor::SizeWE},       {{285, 185}, Cursor::Arrow},  {{230, 185}, Cursor::Arrow},
    };
    for (const auto& [point, cursor] : handles) {
        User().Move(point).Run();
        EXPECT_EQ(ShownCursor(), cursor) << point.x << ',' << point.y;
    }
    const POINT onFrame[] = {{175, 155}, {200, 159}, {200, 210}, {179, 170}, {280, 170}};
    for (const POINT point : onFrame) EXPECT_EQ(ClientPixel(point), platform::kBlack);

    Send(SCM_SETMODE, eSceneMode::Move);
    User().Move(kTopLeftHandle).Run();
    EXPECT_EQ(ShownCursor(), Cursor::Arrow);
    for (const POINT point : onFrame) EXPECT_EQ(ClientPixel(point), platform::kWhite);
}

}  // namespace
