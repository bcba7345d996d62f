#include "ToolsFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Gauges : public ToolsFixture {
protected:
    // On the outline of either panel, over the white scene.
    static constexpr POINT kOnGauge{206, 130};

    using Report = std::tuple<UINT, std::uint32_t, LONG>;  // code, count, z-order

    std::vector<Report> TakeReports() {
        std::vector<Report> reports;
        for (const Notification& one : std::exchange(notifications, {})) {
            reports.emplace_back(one.code, one.count, one.items.at(0).zOrder);
        }
        return reports;
    }

    auto Shows(platform::Cursor cursor) {
        return [this, cursor] {
            EXPECT_EQ(ShownCursor(), cursor);
            EXPECT_EQ(ClientPixel(kOnGauge), platform::kBlack);
        };
    }

    LRESULT ZOrder() { return Send(SCM_GETITEMZORDER, a); }
};

TEST_F(Gauges, ZOrderReportsEachStepAndThenTheOutcome) {
    User().Down(kRight, kOnA).Move({190, 160}).Move({190, 129}).Then(Shows(platform::Cursor::ZOrder)).Up(kRight).Run();
    EXPECT_THAT(TakeReports(), ElementsAre(Report{SCMN_ZORDERCHANGING, 1, 2}, Report{SCMN_ZMOVEITEMS, 1, 2},
                                           Report{SCMN_ZORDERCHANGING, 0, 2}));
    EXPECT_EQ(ClientPixel(kOnGauge), platform::kWhite);

    User().Hold(VK_SHIFT).Drag(kRight, kOnA, {190, 129}).Up(kRight).Release(VK_SHIFT).Run();
    EXPECT_EQ(ZOrder(), 22);
    User().Drag(kRight, kOnA, {190, 200}).Move({190, 215}).Hold(VK_MENU).Move({190, 300}).Up(kRight).Run();
    EXPECT_EQ(ZOrder(), 21) << "the remainder is dropped, and Alt freezes the value";
}

TEST_F(Gauges, ReportNoEditOrClickOfAnItemThatIsGone) {
    const auto deleteSelected = [&] { Send(SCM_DELETEITEM, true, Selection().at(0)); };
    User().Drag(kRight, kOnA, {190, 160}).Then(deleteSelected).Move({190, 100}).Up(kRight).Run();
    EXPECT_THAT(TakeReports(), ElementsAre(Report{SCMN_ZORDERCHANGING, 0, 0}));

    Insert(kA);
    User().Hold(VK_MENU).Drag(kRight, kOnA, {190, 211}).Then(deleteSelected).Up(kRight).Release(VK_MENU).Run();
    Insert(kA);
    User().Down(kRight, kOnA).Then(deleteSelected).Up(kRight).Run();
    EXPECT_THAT(notifications, IsEmpty());
}

TEST_F(Gauges, ZOrderGoesBackOnEscape) {
    User().Drag(kRight, kOnA, {190, 129}).Type(VK_ESCAPE).Up(kRight).Run();
    EXPECT_THAT(TakeReports(), ElementsAre(Report{SCMN_ZORDERCHANGING, 1, 2}, Report{SCMN_ZORDERCHANGING, 0, 0}));
    EXPECT_EQ(ZOrder(), 0);
}

TEST_F(Gauges, OpacityMovesOnlyWhileAltIsHeld) {
    User()
        .Hold(VK_MENU)
        .Drag(kRight, kOnA, {190, 211})
        .Then(Shows(platform::Cursor::Opacity))
        .Release(VK_MENU)
        .Move({190, 400})
        .Up(kRight)
        .Run();
    EXPECT_EQ(notifications.at(0).items.at(0).opacity, 95);
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_OPACITYCHANGE));
    EXPECT_EQ(ClientPixel(kOnGauge), platform::kWhite);

    User().Hold(VK_MENU).Drag(kRight, kOnA, {190, 400}).Type(VK_ESCAPE).Up(kRight).Run();
    EXPECT_EQ(GetItem(a).opacity, 95);
    EXPECT_THAT(TakeCodes(), IsEmpty());
    User().Drag(kRight, kOnA, {190, 0}).Up(kRight).Run();
    EXPECT_EQ(GetItem(a).opacity, 100);
}

TEST_F(Gauges, KeepWithinTheHostsLimitsEvenWhenThoseLeaveNoRange) {
    const SCMITEM limit{.x = 1, .opacity = 40};
    for (const ItemLimit which : {ItemLimit::Lower, ItemLimit::Upper}) Send(SCM_SETITEMLIMITS, which, &limit);
    User().Drag(kRight, kOnA, {190, 0}).Up(kRight).Hold(VK_MENU).Drag(kRight, kOnA, {190, 0}).Up(kRight).Run();
    EXPECT_EQ(ZOrder(), 1);
    EXPECT_EQ(GetItem(a).opacity, 40);
}

TEST_F(Gauges, LeaveSeveralItemsAndTheBackgroundAlone) {
    const ItemHandle b = Insert(RECT{300, 300, 310, 310});
    InsertBackground();
    Select({a, b});
    User().Drag(kRight, kOnA, {190, 0}).Up(kRight).Drag(kRight, kOnGround, {90, 0}).Up(kRight).Run();
    EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Gauges, ReportARightClickAndSingleItsItemOut) {
    Select({a, Insert(RECT{300, 300, 310, 310})});
    User().Click(kRight, kOnA).Run();
    const Notification clicked = notifications.at(0);
    EXPECT_EQ(std::tuple(clicked.click.flags, clicked.click.scenePoint, clicked.items.at(0).item),
              std::tuple(MK_RBUTTON, POINT{110, 110}, a));
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_CLICKITEM));
    EXPECT_THAT(Selection(), ElementsAre(a));
}

}  // namespace
