#pragma once

#include <engine/Types.h>

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// One edge of a destination quadrilateral, from its upper end to its lower, in 16.16 fixed point. The numbers wrap
// beyond 32767 pixels. A cleared line is one as it is constructed.
struct tClipLine {
    std::int32_t top = -1;
    std::int32_t bottom = -1;
    std::int32_t x = 0;
    std::int32_t xStep = 0;
    std::int32_t sourceX = 0;
    std::int32_t sourceY = 0;
    std::int32_t sourceXStep = 0;
    std::int32_t sourceYStep = 0;

    bool operator==(const tClipLine&) const = default;
};

// Advances a line that starts above row 0 to that row, and clears one that ends above it.
void WmxClipLine(tClipLine& line);
void WmxClearLine(tClipLine& line);

// How a source picture is mapped onto a destination.
class I2DRegion {
public:
    virtual ~I2DRegion() = default;
    virtual std::span<const tClipLine> GetLines() const = 0;
    virtual std::uint32_t CountLines() const = 0;
    // Whether the picture can be copied directly, from `GetSrcPoint` to `GetDstRect`.
    virtual bool IsBlitable() const = 0;
    virtual tRect GetDstRect() const = 0;
    virtual tPoint GetSrcPoint() const = 0;
    // Whether that direct copy is upside down.
    virtual bool IsReversed() const = 0;
    virtual std::int32_t Top() const = 0;
    virtual std::int32_t Bottom() const = 0;
};

// Top-left, top-right, bottom-right, bottom-left.
using tQuad = std::array<tPoint, 4>;

// Maps four source corners onto four destination corners. `reversed` swaps the destination's upper and lower ones.
class cQuadRegion final : public I2DRegion {
public:
    cQuadRegion() = default;
    cQuadRegion(const tRect& source, const tRect& destination, bool reversed = false);
    cQuadRegion(const tQuad& source, const tQuad& destination, bool reversed = false);

    void SetQuad(const tRect& source, const tRect& destination, bool reversed = false);
    void SetQuad(const tQuad& source, const tQuad& destination);
    void SetQuad(const cQuadRegion& other) { *this = other; }

    const tQuad& Source() const { return m_source; }
    const tQuad& Destination() const { return m_destination; }

    std::span<const tClipLine> GetLines() const override { return {m_lines.data(), m_lineCount}; }
    std::uint32_t CountLines() const override { return m_lineCount; }
    bool IsBlitable() const override { return m_blitable; }
    tRect GetDstRect() const override { return m_dstRect; }
    tPoint GetSrcPoint() const override { return m_source[0]; }
    bool IsReversed() const override { return m_reversed; }
    std::int32_t Top() const override { return m_top; }
    std::int32_t Bottom() const override { return m_bottom; }

private:
    void FindDirectCopy();
    void BuildLines();

    tQuad m_source;
    tQuad m_destination;
    std::array<tClipLine, 4> m_lines;
    std::uint32_t m_lineCount = 0;
    tRect m_dstRect;
    std::int32_t m_top = 0;
    std::int32_t m_bottom = 0;
    bool m_blitable = false;
    bool m_reversed = false;
};

}  // namespace engine
