#include <platform/WindowWidget.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"

namespace {

using namespace platform;
using testing::Contains;
using testing::ElementsAre;

class Widgets : public WindowFixture {
protected:
    void SetUp() override {
        widget.show();
        widget.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
        DispatchPending();
        Take();
    }

    const HWND window = Create();
    WindowWidget widget{window};
};

TEST_F(Widgets, ShowTheSurfaceOpaquelyAtTheirOwnSize) {
    handlers[WM_PAINT] = [&](const MSG&) {
        Pixel transparentRed = 0x00FF0000;
        BeginPaint(window).StretchBlt(GetClientRect(window), {&transparentRed, {1, 1}});
    };
    widget.resize(200, 150);
    EXPECT_EQ(GetClientRect(window), (RECT{0, 0, 190, 140}));
    QImage shown(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&shown);
    EXPECT_EQ(shown.pixel(199, 149), 0xFFFF0000);
    EXPECT_EQ(shown.pixel(9, 9), 0xFF000000);
}

TEST_F(Widgets, KeepShortcutsAndCloseRequestsOutOfADrag) {
    int deletions = 0;
    QObject::connect(widget.addAction("Delete", QKeySequence::Delete), &QAction::triggered, [&] { ++deletions; });
    std::vector<UINT> tracked;
    handlers[WM_LBUTTONDOWN] = [&](const MSG&) {
        SetCapture(window);
        QTimer::singleShot(0, [&] {
            QTest::keyClick(widget.windowHandle(), Qt::Key_Delete);
            EXPECT_FALSE(widget.close());
            QTest::mouseRelease(widget.windowHandle(), Qt::LeftButton, {}, {2, 2});
        });
        while (IsKeyDown(VK_LBUTTON)) {
            const UINT message = GetMessage(window).value().message;
            if (message != WM_MOUSEMOVE) tracked.push_back(message);
        }
        ReleaseCapture();
    };
    QTest::mousePress(widget.windowHandle(), Qt::LeftButton, {}, {30, 30});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tracked.empty(); }));
    EXPECT_THAT(tracked, ElementsAre(WM_KEYDOWN, WM_KEYUP, WM_LBUTTONUP));
    EXPECT_EQ(deletions, 0);

    QTest::keyClick(widget.windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(deletions, 1);
}

TEST_F(Widgets, LetInputIntoADragWhileATimerIsAlwaysDue) {
    SetTimer(window, 1, std::chrono::milliseconds(1), [] { QTest::qSleep(2); });
    QTest::qSleep(2);
    QTimer::singleShot(0, [&] { QTest::keyPress(widget.windowHandle(), Qt::Key_Escape); });
    SetCapture(window);
    for (MSG message; message.message != WM_KEYDOWN; message = GetMessage(window).value()) DispatchMessage(message);
    ReleaseCapture();
}

TEST_F(Widgets, LeaveTheScrollStepToTheWindow) {
    SetScrollBars(window, {}, {.max = 99999, .page = 100, .pos = 70000, .shown = true});
    QScrollBar* const bar = widget.findChildren<QScrollBar*>().at(1);
    EXPECT_EQ(bar->geometry().left(), GetClientArea(window).right);
    EXPECT_EQ(bar->maximum(), 99900);

    std::vector<WPARAM> requests;
    handlers[WM_VSCROLL] = [&](const MSG& message) { requests.push_back(message.wParam); };
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 70000);
    bar->setSliderPosition(80000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 2; }));
    EXPECT_EQ(ScrollRequestFromParam(requests[0]), ScrollRequest::PageForward);
    EXPECT_EQ(requests[1], MakeScrollParam(ScrollRequest::ThumbTrack, 80000));
}

TEST_F(Widgets, KeepTheFocusWhileAMenuIsOpen) {
    QMenu menu(&widget);
    menu.addAction("Align");
    menu.popup({});
    DispatchPending();
    EXPECT_THAT(Take(), testing::Not(Contains(WM_KILLFOCUS)));
    menu.close();
    widget.clearFocus();
    DispatchPending();
    EXPECT_THAT(Take(), Contains(WM_KILLFOCUS));
}

TEST_F(Widgets, StopExceptionsAtQtsLoopAndGoOnWithTimers) {
    int caught = 0;
    int ticks = 0;
    SetUnhandledExceptionHandler([&](const std::exception_ptr&) { ++caught; });
    PostCall(window, [] { throw std::runtime_error("thrown in a handler"); });
    SetTimer(window, 1, std::chrono::milliseconds(1), [&] { ++ticks; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    EXPECT_EQ(caught, 1);
    SetUnhandledExceptionHandler({});
}

}  // namespace
