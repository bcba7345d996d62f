#include <platform/XorShape.h>

#include <thread>

#include "WindowFixture.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class Windows : public WindowFixture {
protected:
    // Created, painted, and with nothing recorded.
    HWND Settled() {
        const HWND window = Create();
        DispatchPending();
        Take();
        return window;
    }

    test::ManualDesktop desktop;
};

TEST_F(Windows, LiveFromTheirFirstMessageToTheirLastAndThenIgnoreEverything) {
    EXPECT_EQ(CreateWindow({"unknown"}), HWND::None);
    EXPECT_FALSE(RegisterClass({"probe", DefWindowProc}));
    const HWND window = Create();
    EXPECT_THAT(Take(), ElementsAre(WM_NCCREATE, WM_NCCALCSIZE, WM_SIZE, WM_CREATE));
    EXPECT_EQ(GetClientRect(window), (RECT{0, 0, 100, 80}));
    DispatchPending();
    EXPECT_THAT(Take(), ElementsAre(WM_NCPAINT, WM_PAINT));

    PostMessage(window, WM_SETTEXT);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(PostMessage(window, WM_SETTEXT));
    GetDC(window).FillRect({0, 0, 5, 5}, kWhite);
    DispatchPending();
    EXPECT_THAT(Take(), ElementsAre(WM_DESTROY, WM_NCDESTROY));
}

TEST_F(Windows, AHookAnswersFirstAndMayRefuseTheCreation) {
    const auto refuse = [](HWND, UINT message, WPARAM, LPARAM) {
        return message == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    };
    EXPECT_EQ(CreateWindow({"probe"}, refuse), HWND::None);
    EXPECT_THAT(Take(), ElementsAre(WM_NCCREATE, WM_NCCALCSIZE, WM_SIZE, WM_DESTROY, WM_NCDESTROY));
}

TEST_F(Windows, APaintInTheMeantimeSavesTheLaterOne) {
    const HWND window = Settled();
    MoveWindow(window, {0, 0, 60, 60});
    RedrawWindow(window);
    DispatchPending();
    EXPECT_THAT(Take(), ElementsAre(WM_NCCALCSIZE, WM_SIZE, WM_PAINT, WM_NCPAINT));
}

TEST_F(Windows, ALayoutEndsEvenWhenEverySizeFlipsTheBars) {
    desktop.scrollBarThickness = 16;
    const HWND window = Settled();
    handlers[WM_SIZE] = [&](const MSG&) {
        SetScrollBars(window, {.shown = !GetScrollBar(window, Bar::Horizontal).shown}, {});
    };
    MoveWindow(window, {0, 0, 60, 60});
    EXPECT_EQ(GetClientRect(window), (RECT{0, 0, 50, 34}));
}

TEST_F(Windows, EachMessageSeesTheKeysAndPointerOfItsOwnMoment) {
    const HWND window = Settled();
    std::vector<std::tuple<WPARAM, POINT, bool>> moves;
    handlers[WM_MOUSEMOVE] = [&](const MSG& move) {
        EXPECT_EQ(GetCursorPos(window), PointFromParam(move.lParam));
        moves.emplace_back(move.wParam, PointFromParam(move.lParam), IsKeyDown(VK_MENU));
    };
    Inject(window, {InputKind::Move, {20, 30}});
    Inject(window, {InputKind::KeyDown, {}, VK_CONTROL});
    Inject(window, {InputKind::KeyDown, {}, VK_MENU});
    Inject(window, {InputKind::Move, {21, 30}});
    Inject(window, {InputKind::FocusOut});
    Inject(window, {InputKind::Move, {22, 30}});
    Inject(window, {InputKind::Leave});
    DispatchPending();

    EXPECT_THAT(Take(), ElementsAre(WM_MOUSEMOVE, WM_KEYDOWN, WM_SYSKEYDOWN, WM_MOUSEMOVE, WM_KILLFOCUS, WM_MOUSEMOVE,
                                    WM_MOUSELEAVE));
    EXPECT_THAT(moves, ElementsAre(std::tuple(0, POINT{10, 20}, false), std::tuple(MK_CONTROL, POINT{11, 20}, true),
                                   std::tuple(0, POINT{12, 20}, false)));
    EXPECT_FALSE(PtInRect(GetClientRect(window), GetCursorPos(window)));
}

TEST_F(Windows, ACaptureLoopGetsClientPointsEverywhereAndHoldsOtherWindowsBack) {
    const HWND other = Settled();
    const HWND window = Settled();
    handlers[WM_LBUTTONDOWN] = [&](const MSG&) {
        SetCapture(window);
        PostMessage(other, WM_SETTEXT);
        const auto move = GetMessage(window);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->message, WM_MOUSEMOVE);
        EXPECT_EQ(PointFromParam(move->lParam), (POINT{-7, -6}));
        DispatchPending();
        EXPECT_THAT(Take(), ElementsAre(WM_NCMOUSEMOVE, WM_LBUTTONDOWN));
        EXPECT_FALSE(GetMessage(window));
    };
    Inject(window, {InputKind::Move, {3, 4}});
    Inject(window, {InputKind::ButtonDown, {20, 20}, VK_LBUTTON});
    Inject(window, {InputKind::Move, {3, 4}});
    DispatchPending();

    EXPECT_EQ(GetCapture(), HWND::None);
    EXPECT_EQ(GetFocus(), window);
    DispatchPending();
    EXPECT_THAT(Take(), ElementsAre(WM_SETTEXT));
}

TEST_F(Windows, TimersTickOncePerDrainAndNotAfterTheyAreKilled) {
    const HWND window = Settled();
    int calls = 0;
    SetTimer(window, 1, 1ms);
    SetTimer(window, 2, 500ms, [&] { ++calls; });
    desktop.Advance(499ms);
    EXPECT_THAT(Take(), ElementsAre(WM_TIMER));
    EXPECT_EQ(calls, 0);

    PostCall(window, [&] { KillTimer(window, 1); });
    desktop.Advance(1ms);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(calls, 1);
}

TEST_F(Windows, AnotherThreadMayPostWhileTheWindowGoes) {
    const HWND window = Settled();
    int calls = 0;
    const std::jthread poster([&] {
        while (PostCall(window, [&] { ++calls == 100 && DestroyWindow(window); })) std::this_thread::yield();
    });
    ASSERT_TRUE(desktop.RunUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(calls, 100);
}

TEST_F(Windows, AnXorShapeErasesItselfUnlessAPaintDid) {
    const HWND window = Settled();
    const auto dot = [](POINT at) { return [at](Dc& dc) { dc.DrawFocusRect(MakeRect(at, SIZE{1, 1})); }; };
    const auto pixels = [&] { return std::pair(GetDC(window).GetPixel({2, 2}), GetDC(window).GetPixel({4, 4})); };
    XorShape shape;
    shape.Show(window, dot({2, 2}));
    shape.Show(window, dot({4, 4}));
    EXPECT_EQ(pixels(), std::pair(kBlack, kWhite));
    EXPECT_EQ(GetWindowDC(window).GetPixel({14, 14}), kWhite);

    BeginPaint(window).FillRect(GetClientRect(window), kBlack);
    shape.Hide();
    EXPECT_EQ(pixels(), std::pair(kBlack, kBlack));
}

TEST(ScrollParams, CarryThumbPositionsBeyondSixteenBits) {
    const WPARAM param = MakeScrollParam(ScrollRequest::ThumbTrack, 100000);
    EXPECT_EQ(ScrollRequestFromParam(param), ScrollRequest::ThumbTrack);
    EXPECT_EQ(ThumbFromParam(param), 100000);
}

}  // namespace
