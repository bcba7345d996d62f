#pragma once

#include <platform/Dc.h>

// A frame with a square handle at each corner and in the middle of each side. Client coordinates.
class CResizeRect {
public:
    enum class eHandlePos { None = -1, TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight, Inside };

    // Where a handle sits in one direction, and so which edge it moves.
    enum class Side { Start, Middle, End };

    struct tSides {
        Side x;
        Side y;
    };

    // Of one of the eight squares.
    static tSides SidesOf(eHandlePos handle);

    CResizeRect(const RECT& rect, LONG handleSize) : m_rect(rect), m_handleSize(handleSize) {}

    RECT GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    POINT GetPos() const { return m_rect.TopLeft(); }
    void SetPos(POINT position) { Move(position - GetPos()); }
    void Move(POINT delta) { m_rect = OffsetRect(m_rect, delta); }

    RECT GetHandleRect(eHandlePos handle) const;
    eHandlePos HitHandle(POINT point) const;
    // In black outline, with the context's raster operation.
    void Draw(const platform::Dc& dc) const;

private:
    RECT m_rect;
    LONG m_handleSize;
};
