#include <engine/Bitmap.h>
#include <engine/EngineSession.h>
#include <engine/QuadRegion.h>

#include <gmock/gmock.h>

#include <limits>
#include <random>

namespace {

using namespace engine;
using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t A = 0xFF000010;
constexpr std::uint32_t B = 0xFF000020;
constexpr std::uint32_t C = 0xFF000040;
constexpr std::uint32_t D = 0xFF000081;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

cBitmap Picture(std::uint32_t width, const Pixels& pixels) {
    cBitmap picture(width, static_cast<std::uint32_t>(pixels.size() / width), false);
    std::copy(pixels.begin(), pixels.end(), picture.Pixels().begin());
    return picture;
}

class StdProcedures : public testing::Test {
protected:
    // What `draw` makes of a cleared bitmap.
    template <class Draw>
    static Pixels Drawn(std::uint32_t width, std::uint32_t height, Draw draw) {
        cBitmap target(width, height, true);
        draw(target);
        return {target.Pixels().begin(), target.Pixels().end()};
    }

    cEngineSession m_engine;
    IStdProcedures& m_procedures = m_engine.Procedures();
    const cBitmap m_square = Picture(2, {A, B, C, D});
};

TEST_F(StdProcedures, BlendFollowsItsFormulaForEveryAlpha) {
    std::mt19937 random(1);
    Pixels over(259);  // not a whole number of vectors
    Pixels under(over.size());
    for (std::uint32_t alpha = 0; alpha <= 255; ++alpha) {
        for (std::uint32_t i = 0; i < over.size(); ++i) {
            over[i] = i << 24 | (random() & 0xFFFF) | 0xFF0000;
            under[i] = random();
        }
        cBitmap target = Picture(259, under);
        m_procedures.Blend(target, 0, 0, Picture(259, over), alpha);
        for (std::size_t i = 0; i < over.size(); ++i) {
            const std::uint32_t a = (over[i] >> 24) * alpha / 255;
            for (const int shift : {0, 8, 16}) {
                const std::uint32_t expected =
                    ((over[i] >> shift & 255) * a + (under[i] >> shift & 255) * (255 - a) + 127) / 255;
                ASSERT_EQ(target.Pixels()[i] >> shift & 255, expected) << "alpha " << alpha << ", pixel " << i;
            }
        }
    }
}

TEST_F(StdProcedures, BlendClips) {
    const std::pair<tPoint, Pixels> cases[] = {
        {{-1, -1}, {D, 0, 0, 0}}, {{1, 1}, {0, 0, 0, A}},       {{1, -1}, {0, C, 0, 0}},
        {{2, 0}, {0, 0, 0, 0}},   {{kMax, kMax}, {0, 0, 0, 0}}, {{0, -kMax - 1}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drawn(2, 2, [&](IBitmap& t) { m_procedures.Blend(t, c.first.x, c.first.y, m_square, 255); }),
                  c.second);
    }
}

TEST_F(StdProcedures, ScaledDrawingSamplesMirrorsAndClips) {
    const std::pair<tRect, Pixels> cases[] = {
        {{0, 0, 4, 2}, {A, A, B, B, C, C, D, D}},
        {{4, 0, -4, 2}, {B, B, A, A, D, D, C, C}},
        {{1, 2, 2, -2}, {0, C, D, 0, 0, A, B, 0}},
        {{-3, -3, 8, 8}, {A, B, B, B, C, D, D, D}},
        {{-49998, 0, 100000, kMax}, {A, A, B, B, A, A, B, B}},
        {{1, 1, 0, 5}, Pixels(8)},
        {{-10, 0, 5, 2}, Pixels(8)},
    };
    constexpr tRect kAll{0, 0, 2, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.width);
        const cQuadRegion region(kAll, c.first);
        EXPECT_EQ(Drawn(4, 2, [&](IBitmap& t) { m_procedures.Stretch(t, c.first, m_square, kAll); }), c.second);
        EXPECT_EQ(Drawn(4, 2, [&](IBitmap& t) { m_procedures.BlendRegion(t, m_square, region, 255); }), c.second);
    }
}

TEST_F(StdProcedures, StretchAveragesIgnoresAlphaAndStaysInsideItsSource) {
    const auto stretched = [&](const IBitmap& source, tRect to, tRect from) {
        return Drawn(3, 1, [&](IBitmap& t) { m_procedures.Stretch(t, to, source, from); });
    };
    EXPECT_EQ(stretched(m_square, {0, 0, 1, 1}, {0, 0, 2, 2}), (Pixels{0xFF00003C, 0, 0}));
    EXPECT_EQ(stretched(Picture(1, {0x00123456}), {1, 0, 2, 1}, {0, 0, 1, 1}), (Pixels{0, 0xFF123456, 0xFF123456}));
    EXPECT_EQ(stretched(m_square, {0, 0, 3, 1}, {1, 1, 3, 1}), (Pixels{D, 0, 0}));
    EXPECT_EQ(stretched(cBitmap(), {0, 0, 3, 1}, {0, 0, 3, 1}), Pixels(3));
}

TEST_F(StdProcedures, BlendRegionGrowsOnePixelWithItsAlpha) {
    cBitmap target = Picture(2, Pixels(2, 0xFFFFFFFF));
    m_procedures.BlendRegion(target, Picture(1, {0xFFFF0000}), cQuadRegion(tRect{0, 0, 1, 1}, tRect{0, 0, 9, 9}), 127);
    EXPECT_EQ(target.Pixels()[1], 0xFFFF8080);
}

TEST_F(StdProcedures, ConvertTakesTheSourcesSizeAndAlpha) {
    EXPECT_EQ(Drawn(5, 5,
                    [&](IBitmap& t) {
                        m_procedures.Convert(t, Picture(2, {0x01020304, A}));
                    }),
              (Pixels{0x01020304, A}));
    cBitmap packed(1, 1, 24, true, false);
    m_procedures.Copy(packed.Bits(), "\1\2\3", 3);
    EXPECT_EQ(Drawn(5, 5, [&](IBitmap& t) { m_procedures.Convert(t, packed); }), Pixels{0xFF030201});
}

}  // namespace
