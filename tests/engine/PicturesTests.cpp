#include <engine/DIBSectionBitmap.h>
#include <engine/QuadRegion.h>

#include "Setup.h"

namespace {

using namespace engine;
using testing::Each;
using testing::ElementsAre;

TEST(Bitmap, IsAlignedClearedAndCopied) {
    const cEngineSession session;
    const cBitmap empty(0, 5, true);
    ASSERT_NE(empty.Bits(), nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(empty.Bits()) % 16, 0U);

    cBitmap picture(2, 1, true);
    picture.Pixels()[1] = 7;
    const cBitmap copy = picture;
    picture.Allocate(true);
    EXPECT_EQ(picture.Pixels()[1], 0U);
    EXPECT_EQ(copy.Pixels()[1], 7U);
    EXPECT_EQ(cBitmap(static_cast<const IBitmap&>(cBitmap(2, 2, 8, false, false))).Bits(), nullptr);
}

TEST(Bitmap, AHugeSizeFailsAndKeepsThePicture) {
    cBitmap picture(2, 3, false);
    EXPECT_THROW(picture.Resize(1 << 16, 1 << 16), std::bad_alloc);
    EXPECT_THROW(picture.Resize(0xFFFFFFFF, 0xFFFFFFFF), std::bad_alloc);
    EXPECT_EQ(picture.Pixels().size(), 6U);
    // Its size in bits is 2^32.
    EXPECT_EQ(cBitmap(1 << 14, 1 << 13, 32, false, false).ByteCount(), std::size_t{1} << 29);
}

TEST(Bitmap, ASectionIsDrawnOnWhileItIsSelected) {
    cDIBSectionBitmap section(2, 2, false);
    section.GetDC().FillRect({0, 0, 2, 2}, platform::MakeColor(1, 2, 3));
    section.UnselectBitmap();
    section.GetDC().FillRect({0, 0, 2, 2}, platform::kWhite);
    EXPECT_EQ(section.Pixels()[3], 0xFF010203);
    EXPECT_TRUE(section.ColorTable().empty());
    section.SetFormat(8, 8, 1);
    ASSERT_EQ(section.ColorTable().size(), 2U);
    EXPECT_EQ(section.ColorTable()[1], 0xFFFFFFU);
}

TEST(QuadRegion, ScaledEdgesAreClippedAtRowZero) {
    const cQuadRegion region(tRect{0, 0, 10, 10}, tRect{5, -4, 20, 20});
    EXPECT_FALSE(region.IsBlitable());
    EXPECT_EQ(region.Top(), 0);
    EXPECT_EQ(region.Bottom(), 16);
    const auto lines = region.GetLines();
    EXPECT_THAT(std::vector(lines.begin(), lines.end()),
                ElementsAre(tClipLine{}, tClipLine{0, 0x100000, 0x190000, 0, 0x8F000, 0x1C998, 0, 0x7266}, tClipLine{},
                            tClipLine{0, 0x100000, 0x50000, 0, 0, 0x1C998, 0, 0x7266}));

    const cQuadRegion above(tRect{0, 0, 10, 10}, tRect{0, -30, 10, 10});
    EXPECT_THAT(std::vector(above.GetLines().begin(), above.GetLines().end()), Each(tClipLine{}));
    EXPECT_EQ(above.Top(), 0);
}

TEST(QuadRegion, OnlyAnUprightCopyIsBlitable) {
    for (const bool reversed : {false, true}) {
        const cQuadRegion region(tRect{1, 2, 10, 20}, tRect{5, 6, 10, 20}, reversed);
        EXPECT_TRUE(region.IsBlitable());
        EXPECT_EQ(region.IsReversed(), reversed);
        EXPECT_EQ(region.GetDstRect(), (tRect{5, 6, 10, 20}));
        EXPECT_EQ(region.GetSrcPoint(), (tPoint{1, 2}));
    }
    const cQuadRegion turned(tQuad{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, tQuad{{{4, 0}, {8, 4}, {4, 8}, {0, 4}}});
    EXPECT_FALSE(turned.IsBlitable());
    EXPECT_EQ(turned.GetLines()[3].xStep, -0x10000);
    EXPECT_EQ(cQuadRegion().CountLines(), 0U);
}

}  // namespace
