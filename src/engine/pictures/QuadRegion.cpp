#include <engine/QuadRegion.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr int kFractionBits = 16;
// Keeps the last sample inside the source picture: 1 1/16 pixels.
constexpr std::int64_t kSourceInset = 0x11000;

// A point of the source picture in 16.16.
struct SourcePoint {
    std::int64_t x;
    std::int64_t y;
};

constexpr std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}

constexpr std::int64_t Fixed(std::int64_t pixels) {
    return pixels << kFractionBits;
}

tQuad Corners(const tRect& rect) {
    const std::int32_t right = Wrap(std::int64_t{rect.x} + rect.width);
    const std::int32_t bottom = Wrap(std::int64_t{rect.y} + rect.height);
    return {{{rect.x, rect.y}, {right, rect.y}, {right, bottom}, {rect.x, bottom}}};
}

tQuad UpsideDownIf(bool reversed, tQuad quad) {
    if (reversed) std::reverse(quad.begin(), quad.end());
    return quad;
}

bool IsUpright(const tQuad& q) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
}

std::int64_t Width(const tQuad& quad) {
    return std::int64_t{quad[1].x} - quad[0].x;
}

std::int64_t Height(const tQuad& quad) {
    return std::int64_t{quad[3].y} - quad[0].y;
}

tClipLine MakeLine(tPoint upper, tPoint lower, SourcePoint sourceUpper, SourcePoint sourceLower) {
    if (upper.y == lower.y) return {};
    if (upper.y > lower.y) {
        std::swap(upper, lower);
        std::swap(sourceUpper, sourceLower);
    }
    // A 16.16 difference over whole rows is already a 16.16 step, and cannot overflow as a further shift could.
    const std::int64_t rows = std::int64_t{lower.y} - upper.y;
    tClipLine line{
        .top = Wrap(Fixed(upper.y)),
        .bottom = Wrap(Fixed(lower.y)),
        .x = Wrap(Fixed(upper.x)),
        .xStep = Wrap((Fixed(lower.x) - Fixed(upper.x)) / rows),
        .sourceX = Wrap(sourceUpper.x),
        .sourceY = Wrap(sourceUpper.y),
        .sourceXStep = Wrap((sourceLower.x - sourceUpper.x) / rows),
        .sourceYStep = Wrap((sourceLower.y - sourceUpper.y) / rows),
    };
    WmxClipLine(line);
    return line;
}

}  // namespace

void WmxClearLine(tClipLine& line) {
    line = {};
}

void WmxClipLine(tClipLine& line) {
    if (line.bottom < 0) return WmxClearLine(line);
    if (line.top >= 0) return;
    const std::int64_t skipped = -std::int64_t{line.top};
    const auto advance = [&](std::int32_t& value, std::int32_t step) {
        value = Wrap(value + (step * skipped >> kFractionBits));
    };
    advance(line.x, line.xStep);
    advance(line.sourceX, line.sourceXStep);
    advance(line.sourceY, line.sourceYStep);
    line.top = 0;
}

cQuadRegion::cQuadRegion(const tRect& source, const tRect& destination, bool reversed) {
    SetQuad(source, destination, reversed);
}

cQuadRegion::cQuadRegion(const tQuad& source, const tQuad& destination, bool reversed) {
    SetQuad(source, UpsideDownIf(reversed, destination));
}

void cQuadRegion::SetQuad(const tRect& source, const tRect& destination, bool reversed) {
    SetQuad(Corners(source), UpsideDownIf(reversed, Corners(destination)));
}

void cQuadRegion::SetQuad(const tQuad& source, const tQuad& destination) {
    m_source = source;
    m_destination = destination;
    const auto [top, bottom] = std::minmax({destination[0].y, destination[1].y, destination[2].y, destination[3].y});
    m_top = std::max(top, 0);
    m_bottom = bottom;
    FindDirectCopy();
    BuildLines();
}

void cQuadRegion::FindDirectCopy() {
    const tQuad& to = m_destination;
    const bool sameWayUp = Height(to) == Height(m_source);
    m_blitable = IsUpright(m_source) && IsUpright(to) && Width(to) == Width(m_source) &&
                 (sameWayUp || Height(to) == -Height(m_source));
    m_reversed = m_blitable && !sameWayUp;
    m_dstRect = {};
    if (m_blitable) m_dstRect = {to[0].x, to[m_reversed ? 3 : 0].y, Wrap(Width(to)), Wrap(Height(m_source))};
}

void cQuadRegion::BuildLines() {
    const std::int64_t x1 = Fixed(m_source[1].x) - kSourceInset;
    const std::int64_t x2 = Fixed(m_source[2].x) - kSourceInset;
    const std::int64_t y2 = Fixed(m_source[2].y) - kSourceInset;
    const std::int64_t y3 = Fixed(m_source[3].y) - kSourceInset;
    const tQuad& to = m_destination;
    m_lines = {
        MakeLine(to[0], to[1], {0, 0}, {x1, 0}),
        MakeLine(to[1], to[2], {x1, 0}, {x1, y2}),
        MakeLine(to[2], to[3], {x2, y3}, {0, y3}),
        MakeLine(to[3], to[0], {0, y3}, {0, 0}),
    };
    m_lineCount = static_cast<std::uint32_t>(m_lines.size());
}

}  // namespace engine
