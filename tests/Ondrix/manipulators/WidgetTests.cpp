// The mouse tools behind Qt's widget, event loop and clock.

#include <platform/WindowWidget.h>
#include <support/ui/Screenshot.h>

#include <QAction>
#include <QTest>
#include <QTimer>

#include "ToolsFixture.h"

namespace {

using testing::ElementsAre;

class ToolsInAWidget : public ToolsFixture {
protected:
    void SetUp() override {
        platform::SetDesktop(nullptr);
        widget.show();
        widget.activateWindow();
        widget.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    QPoint At(POINT client) const {
        const POINT point = client + platform::GetClientArea(window).TopLeft();
        return {point.x, point.y};
    }

    platform::WindowWidget widget{window};
};

TEST_F(ToolsInAWidget, ResizeWithShortcutsHeldBackAndThenTakeADoubleClick) {
    int deletions = 0;
    QObject::connect(widget.addAction("Delete", QKeySequence::Delete), &QAction::triggered, [&] { ++deletions; });
    QWindow* const screen = widget.windowHandle();
    Send(SCM_SETMODE, eSceneMode::Resize);
    Select({a});
    QTest::mouseClick(screen, Qt::LeftButton, {}, At({-5, 300}));
    QTest::mouseClick(screen, Qt::LeftButton, {}, At({480, -5}));

    // The press does not return before the release, so the rest comes from inside its loop.
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (platform::GetCapture() != window) return;
        if (RectOf(a) == kA) return QTest::mouseMove(screen, At({385, 295}));
        hand.stop();
        test::Screenshot(widget, "stage-resize");
        QTest::keyClick(screen, Qt::Key_Delete);
        QTest::mouseRelease(screen, Qt::LeftButton, {}, At({385, 295}));
    });
    hand.start();
    QTest::mousePress(screen, Qt::LeftButton, {}, At({280, 210}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.empty(); }));
    EXPECT_EQ(RectOf(a), (RECT{100, 100, 305, 240}));
    EXPECT_EQ(deletions, 0);

    QTest::mouseDClick(screen, Qt::LeftButton, {}, At({250, 200}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.size() > 1; }));
    EXPECT_THAT(TakeCodes(), ElementsAre(SCMN_SCALEITEMS, SCMN_DBLCLICKITEM));
}

}  // namespace
