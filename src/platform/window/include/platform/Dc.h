#pragma once

#include <platform/Surface.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How pen and brush combine with what is there. Applied twice, the last two leave the pixels as they were.
enum class RasterOp { Copy, Not, NotXorPen };

struct Font {
    static constexpr int kNormalWeight = 400;

    std::string face{};  // empty: the desktop's own
    int height = 13;     // pixels
    int weight = kNormalWeight;
    bool vertical = false;  // runs from top to bottom, the letters' tops to the right

    bool operator==(const Font&) const = default;
};

// Which edge of the text's cell lies at the point given to TextOut.
enum class TextAlign { Top, Bottom };

// How DrawText places its single line; it is always centred vertically and clipped to the rectangle.
enum class TextLayout { Left, LeftEllipsis, Centered };

// A drawing context: tools, as plain values, over pixels that it does not own. To save and restore the tools, draw
// through a copy. Lines and rectangles exclude their end point and their right and bottom edges.
// Text is UTF-8, and needs a QGuiApplication: without one there are no fonts, and text takes no room.
class CORVATH_API Dc {
public:
    Dc() = default;
    explicit Dc(PixelSpan target) : Dc(target, target.Bounds()) {}
    // Draws only inside `area`, whose top-left corner becomes (0, 0).
    Dc(PixelSpan target, const RECT& area);

    COLORREF pen = kBlack;
    std::optional<COLORREF> brush = kWhite;  // none: shapes are hollow
    RasterOp rasterOp = RasterOp::Copy;
    Font font;
    COLORREF textColor = kBlack;
    std::optional<COLORREF> textBackground;  // none: transparent
    TextAlign textAlign = TextAlign::Top;

    RECT ClipRect() const;
    void IntersectClipRect(const RECT& rect);

    // Black outside the clip rectangle.
    COLORREF GetPixel(POINT point) const;

    // These use neither the tools nor the raster operation.
    void FillRect(const RECT& rect, COLORREF color);
    void FrameRect(const RECT& rect, COLORREF color);
    // The flat one-pixel edge of something sunken, just inside `rect`.
    void DrawEdge(const RECT& rect);
    // A dotted frame that inverts: drawing it again removes it.
    void DrawFocusRect(const RECT& rect);
    void BitBlt(POINT at, PixelSpan source);
    // Scales the whole source to `rect` by nearest pixel; the work is that of the visible part only.
    void StretchBlt(const RECT& rect, PixelSpan source);

    // With the pen; lines are horizontal or vertical.
    void MoveTo(POINT point) { m_position = point; }
    void LineTo(POINT point);
    void Line(POINT from, POINT to);
    // Outlined with the pen and filled with the brush. A triangle includes its corners.
    void Rectangle(const RECT& rect);
    void Triangle(POINT a, POINT b, POINT c);

    // Length and line height, whichever way the font runs. Tab stops lie eight average characters apart.
    SIZE GetTextExtent(std::string_view text) const;
    void TextOut(POINT at, std::string_view text);
    void DrawText(const RECT& rect, std::string_view text, TextLayout layout);

private:
    RECT VisiblePart(const RECT& rect) const;  // in the target's own coordinates
    void Paint(const RECT& rect, COLORREF color, RasterOp op);
    void PaintFrame(const RECT& rect, COLORREF color, RasterOp op);

    PixelSpan m_target;
    POINT m_origin;
    RECT m_clip;  // in the target's own coordinates
    POINT m_position;
};

}  // namespace platform
