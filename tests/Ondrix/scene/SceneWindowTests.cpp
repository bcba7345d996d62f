#include <Mordane/ComBase.h>

#include "StageFixture.h"
#include "scene/SceneInterfaces.h"
#include "scene/Sinks.h"

namespace {

using namespace platform;

using SceneWindow = StageFixture;

TEST_F(SceneWindow, NestsTheRedrawLockAndNeverCountsItBelowZero) {
    Send(SCM_SETREDRAW, true);
    paints = 0;
    Send(SCM_SETREDRAW, false);
    Send(SCM_SETREDRAW, false);
    Insert(RECT{0, 0, 10, 10});
    Send(SCM_SETREDRAW, true);
    EXPECT_EQ(paints, 0);
    Send(SCM_SETBGCOLOR, kBlue);
    EXPECT_EQ(paints, 1);
    Send(SCM_SETREDRAW, true);
    EXPECT_EQ(paints, 2);
}

TEST_F(SceneWindow, KeepsItsPictureWhenASizeIsRefused) {
    for (const SIZE refused : {SIZE{-1, 10}, SIZE{100000, 100000}, SIZE{INT32_MAX, INT32_MAX}}) {
        EXPECT_EQ(Send(SCM_SETSCENESIZE, 0, &refused), 1);
        SIZE size;
        Send(SCM_GETSCENESIZE, 0, &size);
        EXPECT_EQ(size, (SIZE{640, 480}));
        EXPECT_EQ(ScenePixel({639, 479}), kWhite);
    }
}

TEST_F(SceneWindow, TakesStaleHandlesAndNullRecordsForNothing) {
    const ItemHandle kept = Insert(RECT{0, 0, 10, 10});
    const ItemHandle stale = Insert(RECT{0, 0, 10, 10});
    Send(SCM_DELETEITEM, true, stale);
    for (const ItemHandle handle : {stale, ItemHandle::None, ItemHandle{0xDEAD0000}}) {
        SCMITEM record{handle, SCIF_ALL};
        EXPECT_EQ(Send(SCM_SETITEM, true, &record), 0);
        EXPECT_EQ(Send(SCM_GETITEM, 0, &record), 0);
        for (const UINT message : {SCM_SETSELITEM, SCM_SETITEMFOCUS, SCM_MOVEITEM, SCM_MOVEITEMONITEM, SCM_HITITEM,
                                   SCM_MOVEITEMUNDERITEM, SCM_GETUPPEROVERLAYITEM, SCM_GETITEMZORDER, SCM_DELETEITEM}) {
            Send(message, handle, handle);
        }
    }
    for (UINT message = SCM_SETSCENESIZE; message <= SCM_SETSCENEAREACOLOR; ++message) Send(message);
    EXPECT_EQ(Items(), std::vector{kept});
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(Send(SCM_ENUMITEM, 4, 77), 77);
    EXPECT_EQ(Send(SCM_KILLBGTHREAD), 1);
    EXPECT_EQ(Send(0x1421), 0);
}

TEST_F(SceneWindow, ShowsTheGridOnceTheBackgroundAndItsColorAreGone) {
    Send(SCM_SETGRIDCOLORS, kRed, kBlue);
    Send(SCM_DELETEITEM, true, InsertBackground());
    EXPECT_EQ(ScenePixel({0, 0}), kRed);
    Send(SCM_SETGRIDSIZE, 0, 10);
    EXPECT_THAT((std::vector{ScenePixel({9, 9}), ScenePixel({10, 9}), ScenePixel({9, 10}), ScenePixel({10, 10})}),
                testing::ElementsAre(kBlue, kRed, kRed, kBlue));
    Insert(RECT{0, 0, 10, 10});
    Send(SCM_SETBGCOLOR, kGreen);
    EXPECT_EQ(ScenePixel({10, 10}), kGreen);
}

TEST_F(SceneWindow, OffersItsPartsAsServices) {
    EXPECT_EQ(Service<ISceneWindow>()->GetWindow(), window);
    EXPECT_TRUE(Service<ISceneRedraw>(SID_SSceneBackground));
    EXPECT_FALSE(Service<ISceneRedraw>());
    TComPtr<IRedrawSink> sink;
    Service<ISceneBitmap>()->QueryInterface(IID_IBackgroundChangeSink, sink.PutVoid());
    EXPECT_EQ(sink, Service<IRedrawSink>(IID_ISceneBitmap));
}

TEST_F(SceneWindow, OutlivesItsDestructionInsideANotificationAndThenLeavesNothing) {
    Select({InsertBackground(), Insert(RECT{0, 0, 10, 10})});
    onNotify = [&](const Notification&) {
        DestroyWindow(window);
        EXPECT_GT(CComBase::ActiveComponents(), 0);
    };
    EXPECT_EQ(Send(SCM_SPACEITEMS, Spacing::Vertical, 5), 1);
    EXPECT_EQ(CComBase::ActiveComponents(), 0);
}

TEST_F(SceneWindow, KeepsTheEngineAfterItsClassIsGone) {
    UninitWindowClass();
    EXPECT_EQ(RectOf(Insert(RECT{5, 5, 25, 15})), (RECT{5, 5, 25, 15}));
    InitWindowClass();
}

}  // namespace
