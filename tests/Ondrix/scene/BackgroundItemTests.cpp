#include <support/media/Media.h>

#include <pthread.h>

#include "StageFixture.h"
#include "scene/SceneInterfaces.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;

constexpr std::int32_t kCentered = 0x00030003;

class BackgroundItem : public StageFixture {
protected:
    LRESULT SetBackground(const std::string& path, SIZE size = {100, 50}, std::int32_t mode = 0) {
        const SCMINSERTSTRUCT record{7, 9, float(size.cx), float(size.cy), 0, 100, path, "", mode};
        return Send(SCM_SETSCENEBG, &record);
    }

    ItemHandle Item() { return Items().at(0); }

    // The idFrom of the one notification that ends a load.
    std::uintptr_t AwaitLoad() {
        EXPECT_TRUE(desktop.RunUntil([&] { return !notifications.empty(); }));
        const std::vector<Notification> received = std::exchange(notifications, {});
        EXPECT_EQ(received.size(), 1U);
        EXPECT_EQ(received.at(0).code, SCMN_LOADINGBGOVER);
        return received.at(0).idFrom;
    }

    std::string Error() {
        std::uint32_t length = 99;
        std::string text = "stale";
        Send(SCM_GETERROR, &length, nullptr);
        Send(SCM_GETERROR, 0, &text);
        EXPECT_EQ(length, text.size());
        return text;
    }

    std::string Type() {
        std::string type = "stale";
        Send(SCM_GETBACKGROUNDTYPE, 0, &type);
        return type;
    }

    // The missing-picture image is white inside its frame; the animation is dark there.
    void ExpectMissingPictureToStay() {
        paints = 0;
        desktop.Advance(100ms);
        EXPECT_EQ(paints, 0);
        EXPECT_EQ(ScenePixel({7 + 50, 9 + 45}), kWhite);
        EXPECT_NE(ScenePixel({7, 9}), kWhite);
    }

    const std::string blue = WritePicture("blue.png", {8, 8}, kBlue);
};

TEST_F(BackgroundItem, ShowsTheFirstFrameOfAClipAfterTheAnimation) {
    EXPECT_EQ(Type(), "");
    EXPECT_EQ(Error(), "");
    const std::string clip = test::WriteClip(test::ScratchPath("clip.mpg"), 64, 48, {ToPixel(kRed), ToPixel(kBlue)});
    const LRESULT handle = SetBackground(clip, {100, 50}, kCentered);
    EXPECT_EQ(handle, ToParam(Item()));
    EXPECT_EQ(RectOf(Item()), (RECT{270, 215, 370, 265}));
    EXPECT_EQ(AwaitLoad(), 0U);
    EXPECT_EQ(Type(), "MPG");

    desktop.Advance(100ms);
    EXPECT_PRED2(test::LooksLike, ToPixel(ScenePixel({320, 240})), ToPixel(kRed));
    EXPECT_EQ(ScenePixel({269, 240}), kWhite);
}

TEST_F(BackgroundItem, AnimatesWhileItLoads) {
    SetBackground(blue, {311, 106});
    const COLORREF start = ScenePixel({7 + 10, 9 + 20});
    // Asked of the window directly: a drain might also deliver the picture.
    for (int frame = 0; frame < 10; ++frame) Service<ISceneWindow>()->OnTimerBackground();
    EXPECT_NE(ScenePixel({7 + 10, 9 + 20}), start);
    paints = 0;
    desktop.Advance(1ms);
    EXPECT_GE(paints, 1);
}

TEST_F(BackgroundItem, IsPlacedByItsModeWheneverTheSceneChanges) {
    SetBackground("");
    const std::tuple<SIZE, std::int32_t, RECT> cases[] = {
        {{100, 50}, 0x00000000, {7, 9, 107, 59}},    {{100, 50}, 0x00020001, {0, 430, 100, 480}},
        {{100, 50}, 0x00040002, {540, 0, 640, 480}}, {{100, 50}, 0x00090004, {0, 9, 640, 59}},
        {{800, 481}, kCentered, {-80, 0, 720, 481}}, {{100, 50}, kCentered, {270, 215, 370, 265}},
    };
    for (const auto& [size, mode, rect] : cases) {
        EXPECT_EQ(SetBackground("", size, mode), 0);
        EXPECT_EQ(RectOf(Item()), rect) << mode;
    }
    SetSceneSize({800, 600});
    EXPECT_EQ(RectOf(Item()), (RECT{350, 275, 450, 325}));
    SetItem({.item = Item(), .mask = SCIF_MODE | SCIF_SIZE, .width = 30.9F, .height = 20, .mode = 0x00010002});
    EXPECT_EQ(RectOf(Item()), (RECT{770, 0, 800, 20}));

    Send(SCM_DELETEITEM, true, Item());
    SetBackground("", {100, 50}, kCentered);
    EXPECT_EQ(RectOf(Item()), (RECT{350, 275, 450, 325}));
}

TEST_F(BackgroundItem, NamesItsTypeByExtensionOrProtocol) {
    const std::pair<const char*, const char*> cases[] = {
        {"pnm://host.example/live", "PNM"}, {"a.verylongextension", "VERYLO"}, {"dir.x/noext", ""}};
    for (const auto& [path, type] : cases) {
        SetBackground(path);
        EXPECT_EQ(Type(), type);
        EXPECT_EQ(GetItem(Item()).type, type);
    }
}

TEST_F(BackgroundItem, ReportsAFailureOnceAndRecoversFromIt) {
    for (const char* name : {"a.xyz", "absent.png"}) {
        SetBackground(test::ScratchPath(name));
        EXPECT_EQ(AwaitLoad(), 1U);
        EXPECT_THAT(Error(), testing::MatchesRegex("Background can't be displayed :\r\n..+"));
        ExpectMissingPictureToStay();
    }
    SetItem({.item = Item(), .mask = SCIF_PATH, .path = blue});
    EXPECT_EQ(AwaitLoad(), 0U);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(ScenePixel({50, 50}), kBlue);
}

TEST_F(BackgroundItem, HearsOnlyFromTheLastOfQuickChanges) {
    SetBackground("a.xyz");
    EXPECT_EQ(SetBackground(WritePicture("red.png", {8, 8}, kRed)), 1);
    EXPECT_EQ(SetBackground(blue), 1);
    EXPECT_EQ(AwaitLoad(), 0U);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(ScenePixel({50, 50}), kBlue);
}

TEST_F(BackgroundItem, DropsALoadWhenThePathIsEmptied) {
    SetBackground("a.xyz");
    ASSERT_TRUE(desktop.RunUntil([&] { return notifications.size() == 1; }));
    SetBackground(blue);
    EXPECT_EQ(SetBackground(""), 0);
    ExpectMissingPictureToStay();
    Send(SCM_DELETEITEM, true, Item());  // waits for the loader
    DispatchPending();
    EXPECT_EQ(notifications.size(), 1U);
}

TEST_F(BackgroundItem, ReportsAThreadThatCannotStart) {
    pthread_attr_t usual;
    pthread_attr_t impossible;
    pthread_getattr_default_np(&usual);
    pthread_attr_init(&impossible);
    pthread_attr_setstacksize(&impossible, std::size_t{1} << 60);
    pthread_setattr_default_np(&impossible);
    SetBackground(blue);
    pthread_setattr_default_np(&usual);

    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(AwaitLoad(), 1U);
    EXPECT_EQ(Error(), "Background can't be displayed :\r\nUnexpected error");
    ExpectMissingPictureToStay();
}

TEST_F(BackgroundItem, MayGoInTheMiddleOfALoadOrOfItsOwnReport) {
    onNotify = [&](const Notification&) { Send(SCM_DELETEITEM, true, Item()); };
    SetBackground("a.xyz");
    EXPECT_EQ(AwaitLoad(), 1U);
    EXPECT_TRUE(Items().empty());

    SetBackground(blue);
    DestroyWindow(window);
    desktop.Advance(100ms);
    EXPECT_TRUE(notifications.empty());
}

}  // namespace
