#include <cmath>

#include "StageFixture.h"
#include "scene/SceneInterfaces.h"

namespace {

using namespace platform;

class Scroller : public StageFixture {
protected:
    std::pair<bool, bool> Bars() const {
        return {GetScrollBar(window, Bar::Horizontal).shown, GetScrollBar(window, Bar::Vertical).shown};
    }

    const TComPtr<ISceneScroller> scroller = Service<ISceneScroller>();
};

TEST_F(Scroller, CentersAndFramesASceneThatFits) {
    Send(SCM_SETSCENEAREACOLOR, 0, kGreen);
    EXPECT_EQ(Bars(), std::pair(false, false));
    EXPECT_EQ(ToScene({80, 60}), (POINT{0, 0}));
    EXPECT_EQ(scroller->BitmapToScreen(RECT{0, 0, 640, 480}), (RECT{80, 60, 720, 540}));
    // A band of 320 x 260 that starts beside the scene, as the rulers measure it.
    EXPECT_EQ(scroller->BitmapToScreen(RECT{-10, -20, 310, 240}), (RECT{70, 40, 390, 300}));
    EXPECT_EQ(ToScene({70, 40}), (POINT{-10, -20}));
    EXPECT_THAT((std::vector{ClientPixel({78, 60}), ClientPixel({79, 60}), ClientPixel({80, 60}),
                             ClientPixel({720, 540}), ClientPixel({799, 599})}),
                testing::ElementsAre(kGreen, desktop.kShadow, kWhite, desktop.kShadow, kGreen));

    Insert(RECT{0, 0, 8, 8});
    SetZoom(0.25F);
    EXPECT_EQ(ToScene({321, 239}), (POINT{4, -4}));
    EXPECT_EQ(ClientPixel({321, 241}), kRed);
    EXPECT_EQ(ClientPixel({322, 241}), kWhite);
}

TEST_F(Scroller, RefusesZoomsThatAreNoPositiveNumberAndSurvivesTheRest) {
    for (const float zoom : {0.F, -1.F, NAN, INFINITY}) EXPECT_FALSE(SetZoom(zoom)) << zoom;
    float zoom = 0;
    Send(SCM_GETZOOMFACTOR, 0, &zoom);
    EXPECT_EQ(zoom, 1);
    for (const float extreme : {1e30F, 1e-30F}) {
        EXPECT_TRUE(SetZoom(extreme));
        Send(SCM_SCENESCROLL, 0, SceneScroll::End);
        scroller->BitmapToScreen(ToScene({799, -599}));
    }
}

TEST_F(Scroller, ScrollsByCodeWithinTheScene) {
    SetZoom(4);
    EXPECT_EQ(GetScrollBar(window, Bar::Horizontal), (ScrollBar{639, 200, 0, true}));
    using enum SceneScroll;
    const std::pair<SceneScroll, POINT> steps[] = {
        {StepRight, {10, 0}},  {StepDown, {10, 10}},        {PageRight, {210, 10}}, {PageDown, {210, 160}},
        {PageLeft, {11, 160}}, {PageUp, {11, 11}},          {StepLeft, {1, 11}},    {StepLeft, {0, 11}},
        {StepUp, {0, 1}},      {End, {440, 330}},           {PageDown, {440, 330}}, {Home, {0, 0}},
        {End, {440, 330}},     {SceneScroll{}, {440, 330}},
    };
    for (const auto& [code, position] : steps) {
        Send(SCM_SCENESCROLL, 0, code);
        EXPECT_EQ(ScrollPosition(), position) << int(code);
    }
    SetZoom(2);
    EXPECT_EQ(ScrollPosition(), (POINT{240, 180}));
}

TEST_F(Scroller, FollowsTheBarsAndDeltas) {
    Insert(RECT{100, 50, 110, 60});
    SetZoom(2);
    using enum ScrollRequest;
    const std::pair<WPARAM, LONG> steps[] = {
        {MakeScrollParam(LineBackward), 0},    {MakeScrollParam(LineForward), 1}, {MakeScrollParam(PageForward), 240},
        {MakeScrollParam(Start), 0},           {MakeScrollParam(End), 240},       {MakeScrollParam(PageBackward), 0},
        {MakeScrollParam(ThumbTrack, 90), 90}, {MakeScrollParam(EndScroll), 90},
    };
    for (const auto& [request, position] : steps) {
        Send(WM_HSCROLL, request);
        EXPECT_EQ(ScrollPosition().x, position) << request;
    }
    Send(WM_VSCROLL, MakeScrollParam(ThumbPosition, 40));
    EXPECT_EQ(ToScene({21, 19}), (POINT{100, 49}));
    EXPECT_EQ(scroller->BitmapToScreen(POINT{100, 50}), (POINT{20, 20}));
    EXPECT_EQ(ClientPixel({20, 20}), kRed);
    EXPECT_EQ(ClientPixel({19, 20}), kWhite);

    LONG dx = 1000;
    LONG dy = -15;
    EXPECT_TRUE(scroller->Scroll(dx, dy));
    EXPECT_EQ(std::pair(dx, dy), std::pair(-150, 15));
    dx = 1;
    dy = 0;
    EXPECT_FALSE(scroller->Scroll(dx, dy));
}

TEST_F(Scroller, SettlesBothBarsWhicheverWereThereBefore) {
    desktop.scrollBarThickness = 16;
    const std::pair<SIZE, std::pair<bool, bool>> steps[] = {
        {{600, 490}, {true, true}},   {{640, 480}, {false, false}}, {{600, 500}, {true, false}},
        {{640, 480}, {false, false}}, {{645, 400}, {true, true}},   {{660, 400}, {false, true}},
    };
    for (const auto& [room, bars] : steps) {
        ResizeClient(room);
        EXPECT_EQ(Bars(), bars) << room.cx << 'x' << room.cy;
        EXPECT_EQ(GetScrollBar(window, Bar::Horizontal).page, GetClientRect(window).right);
    }
    ResizeClient({800, 600});
    int sizeMessages = 0;
    SubclassWindow(window, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        sizeMessages += message == WM_SIZE;
        return std::nullopt;
    });
    SetSceneSize({900, 595});
    EXPECT_EQ(Bars(), std::pair(true, true));
    EXPECT_EQ(sizeMessages, 1);
    SubclassWindow(window, {});
}

TEST_F(Scroller, LeavesAnEmptySceneAndAnEmptyWindowAlone) {
    SetSceneSize({0, 0});
    SetZoom(0.5F);
    EXPECT_EQ(Bars(), std::pair(false, false));
    EXPECT_EQ(ToScene({402, 300}), (POINT{4, 0}));
    ResizeClient({0, 0});
    EXPECT_EQ(Bars(), std::pair(false, false));
}

// Slightly wider than the window, yet too little to scroll.
TEST_F(Scroller, DrawsWhereClicksLand) {
    SetSceneSize({50, 10});
    Insert(RECT{10, 0, 11, 10});
    ResizeClient({770, 600});
    SetZoom(16);
    for (int x = 0; x < 770; ++x) EXPECT_EQ(ClientPixel({x, 300}) == kRed, ToScene({x, 300}).x == 10) << x;
}

}  // namespace
