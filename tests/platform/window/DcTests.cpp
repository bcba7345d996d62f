#include <platform/Dc.h>
#include <support/windows/ManualDesktop.h>

#include <gmock/gmock.h>

namespace {

using namespace platform;

constexpr COLORREF kRed = MakeColor(255, 0, 0);

// A 6 x 5 picture after the drawing: '.' is the black ground, '#' white and 'r' red.
std::string Drawn(const std::function<void(Dc&)>& draw) {
    Surface surface({6, 5});
    Dc dc(surface.Pixels());
    dc.pen = kWhite;
    dc.brush = kRed;
    draw(dc);
    std::string text;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const COLORREF color = ToColor(surface.Pixels().Row(y)[x]);
            text += color == kBlack ? '.' : color == kWhite ? '#' : color == kRed ? 'r' : '?';
        }
        text += y < 4 ? " " : "";
    }
    return text;
}

RECT InkOf(const std::function<void(Dc&)>& draw) {
    Surface surface({200, 200});
    Dc dc(surface.Pixels());
    dc.textColor = kWhite;
    draw(dc);
    RECT ink;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (dc.GetPixel({x, y}) != kBlack) ink = UnionRect(ink, {x, y, x + 1, y + 1});
        }
    }
    return ink;
}

TEST(Drawing, ShapesLeaveOutTheirEndPointsAndFarEdges) {
    EXPECT_EQ(Drawn([](Dc& dc) { dc.Line({1, 0}, {4, 0}); }), ".###.. ...... ...... ...... ......");
    EXPECT_EQ(Drawn([](Dc& dc) { dc.Line({5, 2}, {5, -1}); }), ".....# .....# .....# ...... ......");
    EXPECT_EQ(Drawn([](Dc& dc) { dc.Rectangle({5, 4, 1, 1}); }), "...... .####. .#rr#. .####. ......");
    EXPECT_EQ(Drawn([](Dc& dc) { dc.FillRect({5, 4, 1, 1}, kRed); }), "...... ...... ...... ...... ......");
    EXPECT_EQ(Drawn([](Dc& dc) { dc.DrawFocusRect({0, 0, 5, 5}); }), "#.#.#. ...... #...#. ...... #.#.#.");
    EXPECT_EQ(Drawn([](Dc& dc) { dc.Triangle({4, 2}, {0, 0}, {0, 4}); }), "#..... ###... #rr##. ###... #.....");
}

TEST(Drawing, InvertingTouchesEachPixelOnce) {
    const auto inverted = [](RECT rect) {
        return Drawn([&](Dc& dc) {
            dc.rasterOp = RasterOp::Not;
            dc.Rectangle(rect);
        });
    };
    EXPECT_EQ(inverted({0, 0, 1, 3}), "#..... #..... #..... ...... ......");
    EXPECT_EQ(inverted({0, 0, 3, 3}), "###... ###... ###... ...... ......");
    const auto twiceOverlapping = [](Dc& dc) {
        dc.rasterOp = RasterOp::NotXorPen;
        dc.pen = MakeColor(0, 255, 255);
        dc.Line({0, 0}, {4, 0});
        dc.Line({2, 0}, {6, 0});
    };
    EXPECT_EQ(Drawn(twiceOverlapping), "rr..rr ...... ...... ...... ......");
}

TEST(Drawing, CopiesAreClippedAndStretchByNearestPixel) {
    Pixel pixels[] = {ToPixel(kWhite), ToPixel(kRed), ToPixel(kRed), ToPixel(kWhite)};
    const PixelSpan source{pixels, {2, 2}};
    EXPECT_EQ(Drawn([&](Dc& dc) { dc.BitBlt({-1, 4}, source); }), "...... ...... ...... ...... r.....");
    EXPECT_EQ(Drawn([&](Dc& dc) { dc.StretchBlt({-1, 1, 5, 5}, source); }), "...... ##rrr. ##rrr. rr###. rr###.");
    const auto hugeAndClipped = [&](Dc& dc) {
        dc.IntersectClipRect({1, 0, 5, 1});
        dc.StretchBlt({3 - 1000000000, 0, 3 + 1000000000, INT32_MAX}, source);
    };
    EXPECT_EQ(Drawn(hugeAndClipped), ".##rr. ...... ...... ...... ......");
}

TEST(Drawing, TextFillsTheCellThatItsExtentPromises) {
    const SIZE extent = Dc().GetTextExtent("Stage");
    ASSERT_GT(extent.cx, extent.cy);
    EXPECT_EQ(Dc().GetTextExtent("a\tStage").cx, Dc().GetTextExtent("\t").cx + extent.cx);

    const auto cell = [](bool vertical, TextAlign align) {
        return InkOf([&](Dc& dc) {
            dc.font.vertical = vertical;
            dc.textAlign = align;
            dc.textBackground = kRed;
            dc.TextOut({50, 60}, "Stage");
        });
    };
    EXPECT_EQ(cell(false, TextAlign::Top), MakeRect(POINT{50, 60}, extent));
    EXPECT_EQ(cell(true, TextAlign::Bottom), MakeRect(POINT{50, 60}, SIZE{extent.cy, extent.cx}));

    const RECT box{10, 10, 60, 40};
    const RECT cut = InkOf([&](Dc& dc) { dc.DrawText(box, "A text that is too long", TextLayout::LeftEllipsis); });
    EXPECT_FALSE(cut.IsEmpty());
    EXPECT_EQ(IntersectRect(cut, box), cut);
}

}  // namespace
