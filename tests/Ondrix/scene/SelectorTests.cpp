#include <platform/WindowInput.h>

#include "StageFixture.h"
#include "framework/Gfx.h"
#include "scene/ISceneSelector.h"
#include "scene/SceneInterfaces.h"

namespace {

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr RECT kSquare{0, 0, 20, 20};
constexpr ItemHandle kNone = ItemHandle::None;

class Selector : public StageFixture {
protected:
    LRESULT Z(ItemHandle item) { return Send(SCM_GETITEMZORDER, item); }

    // Its position is the rectangle's bottom-right corner.
    ItemHandle InsertMirrored(const RECT& seen) {
        const ItemHandle item = Insert(seen);
        SetItem({.item = item, .mask = SCIF_RECT, .rect = MakeRect(seen.BottomRight(), seen.TopLeft())});
        return item;
    }

    const TComPtr<ISceneSelector> selector = Service<ISceneSelector>();
};

TEST_F(Selector, OrdersByValueThenByArrivalAboveTheBackground) {
    const ItemHandle first5 = Insert(kSquare, 5);
    const ItemHandle three = Insert(kSquare, 3);
    const ItemHandle second5 = Insert(kSquare, 5);
    const ItemHandle background = InsertBackground();
    EXPECT_THAT(Items(), ElementsAre(background, three, first5, second5));
    EXPECT_EQ(Z(background), 2);
    EXPECT_EQ(Send(SCM_ISBGITEM, 0, background), 1);
    EXPECT_EQ(AskItem(SCM_ENUMITEM, ItemWalk::Previous, AskItem(SCM_ENUMITEM, ItemWalk::Last)), first5);

    const LPARAM point = MakePointParam(kSceneOrigin);
    Send(SCM_SHOWITEM, false, first5);
    EXPECT_EQ(AskItem(SCM_HITTEST, kNone, point), second5);
    EXPECT_EQ(AskItem(SCM_HITTEST, second5, point), three);
    EXPECT_EQ(AskItem(SCM_HITTEST, three, point), background);

    Send(SCM_MOVEITEM, three, 5);
    Send(SCM_MOVEITEM, first5, 5);
    Send(SCM_MOVEITEM, second5, INT32_MIN);
    Send(SCM_MOVEITEM, background, 9);
    EXPECT_THAT(Items(), ElementsAre(background, second5, first5, three));
}

TEST_F(Selector, MovesAnItemPastAllThatShareTheTargetsValue) {
    const ItemHandle background = InsertBackground();
    EXPECT_EQ(Z(background), -1);
    const ItemHandle a = Insert(kSquare, -4);
    const ItemHandle b = Insert(kSquare, 2);
    const ItemHandle c = Insert(kSquare, 2);
    const ItemHandle d = Insert(kSquare, 3);
    for (const UINT message : {SCM_MOVEITEMONITEM, SCM_MOVEITEMUNDERITEM}) {
        Send(message, b, b);
        Send(message, background, b);
        Send(message, a, background);
    }
    Send(SCM_MOVEITEMONITEM, d, a);
    Send(SCM_MOVEITEMUNDERITEM, a, d);
    EXPECT_THAT(Items(), ElementsAre(background, a, b, c, d));
    EXPECT_EQ(Z(a), -4);

    Send(SCM_MOVEITEMONITEM, a, b);
    EXPECT_THAT(Items(), ElementsAre(background, b, c, a, d));
    EXPECT_EQ(Z(a), 3);
    Send(SCM_MOVEITEMUNDERITEM, d, c);
    Send(SCM_MOVEITEMUNDERITEM, a, background);
    EXPECT_THAT(Items(), ElementsAre(background, a, d, b, c));
    EXPECT_EQ(std::pair(Z(a), Z(d)), std::pair(0L, 1L));
}

TEST_F(Selector, SeesMirroredItemsInOverlaysAndBands) {
    InsertBackground({200, 200, 300, 300});
    const ItemHandle low = Insert(kSquare);
    Insert(RECT{100, 100, 120, 120});
    const ItemHandle mirrored = InsertMirrored({10, 10, 30, 30});
    EXPECT_EQ(AskItem(SCM_GETUPPEROVERLAYITEM, low), mirrored);
    EXPECT_EQ(AskItem(SCM_GETLOWEROVERLAYITEM, mirrored), low);
    EXPECT_EQ(AskItem(SCM_GETLOWEROVERLAYITEM, low), kNone);

    Select({low});
    EXPECT_TRUE(selector->SelectItems({25, 25, 50, 50}));
    EXPECT_FALSE(selector->SelectItems({26, 26, 50, 50}));
    EXPECT_THAT(Selection(), ElementsAre(mirrored));
    EXPECT_EQ(AskItem(SCM_GETNEXTSELITEM, low), kNone);

    selector->SelectItemFromPoint({0, 0});
    selector->MoveSelection({5, -5});
    EXPECT_EQ(RectOf(low), (RECT{5, -5, 25, 15}));
    EXPECT_EQ(RectOf(mirrored), (RECT{35, 25, 15, 5}));
}

TEST_F(Selector, TakesSelectionAndFocusFromWhatIsHiddenOrDeleted) {
    const ItemHandle background = InsertBackground();
    const ItemHandle hidden = Insert(kSquare);
    const ItemHandle deleted = Insert(kSquare);
    Select({background, hidden, deleted});
    EXPECT_EQ(Send(SCM_ISSELBGITEM), 1);
    const auto expectFocusLost = [&](ItemHandle item, UINT message) {
        Send(SCM_SETITEMFOCUS, item);
        EXPECT_EQ(AskItem(SCM_GETITEMFOCUS), item);
        Send(message, false, item);
        EXPECT_EQ(AskItem(SCM_GETITEMFOCUS), kNone) << message;
    };
    expectFocusLost(deleted, WM_KILLFOCUS);
    expectFocusLost(deleted, SCM_DELETEITEM);
    expectFocusLost(hidden, SCM_SHOWITEM);
    expectFocusLost(background, SCM_SHOWBACKGROUND);
    EXPECT_THAT(Selection(), IsEmpty());
    EXPECT_EQ(ScenePixel({0, 0}), kWhite);
    Send(SCM_SETITEMFOCUS, hidden);
    EXPECT_EQ(AskItem(SCM_GETITEMFOCUS), kNone);
}

TEST_F(Selector, FollowsTheMouseRule) {
    const ItemHandle a = Insert(kSquare);
    const ItemHandle b = Insert(kSquare);
    const ItemHandle c = Insert(kSquare);
    using enum MouseAction;
    const std::tuple<MouseAction, bool, ItemHandle, std::vector<ItemHandle>> cases[] = {
        // with a and b selected: action, Control, on, selection after
        {Press, false, c, {c}},      {Press, false, a, {b, a}}, {Press, false, kNone, {}},
        {Press, true, c, {c, b, a}}, {Press, true, a, {b}},     {Press, true, kNone, {b, a}},
        {Click, false, c, {b, a}},   {Click, false, a, {a}},    {Click, false, kNone, {b, a}},
        {Click, true, c, {b, a}},    {Click, true, a, {b, a}},
    };
    for (const auto& [action, control, item, after] : cases) {
        Select({a, b});
        Send(SCM_SETITEMFOCUS, b);
        Inject(window, {control ? InputKind::KeyDown : InputKind::KeyUp, {}, VK_CONTROL});
        DispatchPending();
        selector->SelectItem(item, action);
        EXPECT_EQ(Selection(), after);
        EXPECT_EQ(AskItem(SCM_GETITEMFOCUS), item == kNone ? b : item);
    }
    Inject(window, {InputKind::KeyUp, {}, VK_CONTROL});
    DispatchPending();
}

TEST_F(Selector, AlignsTheOthersOnTheFocusItem) {
    const ItemHandle reference = InsertMirrored({100, 200, 150, 260});
    const ItemHandle plain = Insert(kSquare, 7);
    const ItemHandle mirrored = InsertMirrored({300, 300, 330, 310});
    Select({plain, mirrored});
    Send(SCM_SETITEMFOCUS, reference);
    Send(SCM_ALIGNITEMS, 0, Alignment::Left);
    EXPECT_THAT(notifications, IsEmpty());

    Select({plain, reference, mirrored});
    const std::tuple<Alignment, RECT, RECT> steps[] = {
        {Alignment::Left, {100, 0, 120, 20}, {130, 310, 100, 300}},
        {Alignment::Top, {100, 200, 120, 220}, {130, 210, 100, 200}},
        {Alignment::Right, {130, 200, 150, 220}, {150, 210, 120, 200}},
        {Alignment::Bottom, {130, 240, 150, 260}, {150, 260, 120, 250}},
    };
    for (const auto& [alignment, plainRect, mirroredRect] : steps) {
        Send(SCM_ALIGNITEMS, 0, alignment);
        const Notification& moved = notifications.back();
        EXPECT_EQ(moved.code, SCMN_MOVEITEMS);
        ASSERT_EQ(moved.count, 2U);
        EXPECT_EQ(std::pair(moved.items[0].item, moved.items[0].rect), std::pair(mirrored, mirroredRect));
        EXPECT_EQ(std::pair(moved.items[1].zOrder, moved.items[1].rect), std::pair(7, plainRect));
    }
}

TEST_F(Selector, SpacesItemsWithoutResizingThem) {
    const ItemHandle first = Insert(RECT{0, 10, 20, 30});
    const ItemHandle last = Insert({.x = 40, .y = 200, .width = 33.33F, .path = test::ScratchPath("red.png")});
    const ItemHandle middle = InsertMirrored({90, 50, 110, 70});
    Select({first, last, middle});
    Send(SCM_SPACEITEMS, Spacing::Vertical, 5);
    EXPECT_EQ(RectOf(first).top, 10);
    EXPECT_EQ(RectOf(middle), (RECT{110, 55, 90, 35}));
    EXPECT_EQ(RectOf(last).top, 60);
    EXPECT_EQ(notifications.at(0).count, 3U);

    Send(SCM_SPACEITEMS, Spacing::Horizontal, 0);
    EXPECT_EQ(RectOf(last), (RECT{20, 60, 27, 80}));
    EXPECT_EQ(RectOf(middle).right, 27);
    EXPECT_EQ(GetItem(last).width, 33.33F);
}

TEST_F(Selector, ShadesSelectedItemsOnTheStageAndOnRulers) {
    const ItemHandle item = Insert({.x = 20, .width = -100, .path = WritePicture("white.png", {10, 10}, kWhite)});
    Send(SCM_SETSELBGCOLOR, 0, kBlue);
    Select({item, InsertBackground({100, 100, 114, 116})});
    EXPECT_EQ(ScenePixel({10, 0}), MakeColor(0xBE, 0xCE, 0xBE));
    EXPECT_EQ(ScenePixel({107, 114}), MakeColor(0xBE, 0xBE, 0xFE));

    Select({item});
    engine::cBitmap top(800, 15, true);
    engine::cBitmap left(15, 600, true);
    Dc topDc(PixelsOf(top));
    Dc leftDc(PixelsOf(left));
    Query<IRullerDrawable>(selector)->PreDrawRuller({top, topDc}, {left, leftDc});
    const COLORREF shade = MakeColor(0, 0x10, 0);
    EXPECT_THAT((std::vector{topDc.GetPixel({89, 0}), topDc.GetPixel({90, 13}), topDc.GetPixel({90, 14}),
                             leftDc.GetPixel({13, 69}), leftDc.GetPixel({13, 70})}),
                ElementsAre(kBlack, shade, kBlack, shade, kBlack));
}

TEST_F(Selector, KeepsTheHostsLimits) {
    const SCMITEM upper{.x = 50, .width = 120, .height = 130, .opacity = 90};
    Send(SCM_SETITEMLIMITS, ItemLimit::Upper, &upper);
    EXPECT_EQ(selector->GetZOrderLimits().lower, -10000);
    EXPECT_EQ(selector->GetZOrderLimits().upper, 50);
    EXPECT_EQ(selector->GetOpacityLimits().upper, 90);
    EXPECT_EQ(selector->GetSizexLimits().upper, 120);
    EXPECT_EQ(selector->GetSizeyLimits().upper, 130);
}

}  // namespace
