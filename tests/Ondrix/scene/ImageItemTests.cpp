#include <support/OtherPrograms.h>

#include <filesystem>

#include "StageFixture.h"
#include "scene/ISceneSelector.h"
#include "scene/Sinks.h"

namespace {

using namespace platform;

class ImageItem : public StageFixture {
protected:
    bool IsHit(ItemHandle item, POINT scene) { return Send(SCM_HITITEM, item, MakePointParam(scene + kSceneOrigin)); }

    const std::string red = WritePicture("square.png", {10, 10}, kRed);
};

TEST_F(ImageItem, IsScaledBlendedAndDescribed) {
    const ItemHandle item = Insert({.x = 20, .y = 30, .width = 200, .height = 50, .opacity = 50, .path = red});
    const SCMITEM record = GetItem(item);
    EXPECT_EQ(record.rect, (RECT{20, 30, 40, 35}));
    EXPECT_EQ(record.type, "PNG");
    EXPECT_EQ(record.fileSize, std::filesystem::file_size(red));
    EXPECT_EQ(ScenePixel({25, 32}), MakeColor(255, 128, 128));
    EXPECT_EQ(ScenePixel({40, 32}), kWhite);
    EXPECT_TRUE(IsHit(item, {39, 32}));
    EXPECT_FALSE(IsHit(item, {40, 32}));
}

TEST_F(ImageItem, MayBeMirroredOrEnormous) {
    const ItemHandle item = Insert({.x = 20, .y = 30, .width = -100, .path = red});
    EXPECT_EQ(RectOf(item), (RECT{20, 30, 10, 40}));
    EXPECT_EQ(ScenePixel({10, 30}), kRed);
    EXPECT_EQ(ScenePixel({20, 30}), kWhite);
    EXPECT_TRUE(IsHit(item, {15, 35}));

    SetItem({.item = item, .mask = SCIF_SIZE, .width = 500000, .height = 500000});
    EXPECT_EQ(RectOf(item), (RECT{20, 30, 50020, 50030}));
    EXPECT_EQ(ScenePixel({639, 479}), kRed);
    SetItem({.item = item, .mask = SCIF_SIZE | SCIF_POSITION, .x = INT32_MAX, .width = 1e30F, .height = NAN});
    EXPECT_EQ(ScenePixel({639, 479}), kWhite);
}

TEST_F(ImageItem, TakesOnlyTheMaskedFields) {
    const ItemHandle item = Insert({.width = 33.33F, .path = red});
    SetItem({.item = item, .mask = SCIF_DATA | SCIF_OPACITY, .x = 99, .opacity = 40, .data = 1234});
    SCMITEM record = GetItem(item);
    EXPECT_EQ(std::tuple(record.x, record.width, record.opacity, record.data), std::tuple(0, 33.33F, 40, 1234));

    SetItem({.item = item, .mask = SCIF_RECT, .rect = {50, 60, 35, 80}});
    SetItem({.item = item, .mask = SCIF_PATH, .path = WritePicture("wide.bmp", {20, 10}, kBlue)});
    record = GetItem(item);
    EXPECT_EQ(std::tuple(record.width, record.height, record.type), std::tuple(-150.F, 200.F, "BMP"));
    EXPECT_EQ(record.rect, (RECT{50, 60, 20, 80}));
}

TEST_F(ImageItem, ShowsTheMissingPictureForWhatCannotBeRead) {
    const std::string text = "no picture";
    for (const std::string& path :
         {test::WriteFile(test::ScratchPath("dir.png/noext"), text), test::ScratchPath("absent.png"), std::string(),
          test::WriteFile(test::ScratchPath("broken.png"), text), test::WriteFile(test::ScratchPath("a.xyz"), text)}) {
        const SCMITEM record = GetItem(Insert({.path = path}));
        EXPECT_EQ(record.rect, (RECT{0, 0, 14, 16})) << path;
        EXPECT_EQ(record.type, "") << path;
        EXPECT_EQ(record.fileSize, 0) << path;
    }
}

TEST_F(ImageItem, FollowsItsFileUnderALongPath) {
    const std::string name = std::string(200, 'a') + "/" + std::string(200, 'b') + ".png";
    test::WriteFile(test::ScratchPath(name), "");
    const ItemHandle item = Insert({.path = WritePicture(name, {10, 10}, kRed)});
    WritePicture(name, {300, 200}, kBlue);
    Send(SCM_CHECKITEMSDATE);
    EXPECT_EQ(RectOf(item), (RECT{0, 0, 300, 200}));
    EXPECT_EQ(ScenePixel({299, 199}), kBlue);

    std::filesystem::remove(test::ScratchPath(name));
    Send(SCM_CHECKITEMSDATE);
    EXPECT_EQ(RectOf(item), (RECT{0, 0, 14, 16}));
}

// Another program may write the picture again with its size, and put its time back.
TEST_F(ImageItem, FollowsARewriteOfItsFileThatKeepsTheStamp) {
    const std::string path = WritePicture("same.bmp", {10, 10}, kRed);
    const ItemHandle item = Insert({.path = path});
    const std::string blue = test::ReadFile(WritePicture("blue.bmp", {10, 10}, kBlue));
    const auto stamp = StampOfFile(path);
    test::RewriteKeepingStamp(path, blue);
    ASSERT_EQ(StampOfFile(path), stamp);
    Send(SCM_CHECKITEMSDATE);
    EXPECT_EQ(ScenePixel({5, 5}), kBlue);
    EXPECT_EQ(RectOf(item), (RECT{0, 0, 10, 10}));
}

// Another program may write the picture as the stage's read of it ends, in place or by putting another in its place.
TEST_F(ImageItem, FollowsARewriteMadeAtOnceAfterItsFileWasRead) {
    const std::string blue = test::ReadFile(WritePicture("blue.bmp", {10, 10}, kBlue));
    for (const auto how : {test::OuterChange::InPlace, test::OuterChange::Replacing}) {
        const bool inPlace = how == test::OuterChange::InPlace;
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        const std::string path = WritePicture(inPlace ? "in place.bmp" : "replaced.bmp", {10, 10}, kRed);
        const LONG x = inPlace ? 0 : 20;
        {
            const test::AtOnceAfter watch(test::AtOnceAfter::Moment::Read, path,
                                          [&] { test::ChangeByAnotherProgram(path, blue, how); });
            Insert({.x = x, .path = path});
            ASSERT_TRUE(watch.HasRun());
        }
        EXPECT_EQ(ScenePixel({x + 5, 5}), kRed);
        Send(SCM_CHECKITEMSDATE);
        EXPECT_EQ(ScenePixel({x + 5, 5}), kBlue);
    }
}

TEST_F(ImageItem, ShowsItsRolloverPictureUnderThePointer) {
    Insert({.x = 100, .path = red});
    const ItemHandle item = Insert({.path = red, .rolloverPath = WritePicture("over.bmp", {30, 20}, kBlue)});
    EXPECT_EQ(GetItem(item).rolloverType, "BMP");
    const auto selector = Service<ISceneSelector>();
    EXPECT_FALSE(selector->SwitchRollover({105, 5}));
    EXPECT_TRUE(selector->SwitchRollover({5, 5}));
    EXPECT_FALSE(selector->SwitchRollover({25, 15}));
    RedrawWindow(window);
    EXPECT_EQ(ScenePixel({25, 15}), kBlue);
    EXPECT_EQ(RectOf(item), (RECT{0, 0, 30, 20}));

    Query<IModeChangeSink>(selector)->NotifyModeChange(eSceneMode::Move);
    EXPECT_EQ(RectOf(item), (RECT{0, 0, 10, 10}));

    selector->SwitchRollover({5, 5});
    SetItem({.item = item, .mask = SCIF_ROLLOVERPATH});
    EXPECT_EQ(ScenePixel({5, 5}), kRed);
}

}  // namespace
