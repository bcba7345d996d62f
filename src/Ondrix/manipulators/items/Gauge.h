#pragma once

#include <engine/Bitmap.h>
#include <platform/Dc.h>

#include <string_view>

// The panel that stands beside the pointer while a value is dragged: a title, room for a scale, and the value in a box
// underneath. It lives for one painting. Rectangles are relative to the panel's top-left corner.
class CGauge {
public:
    struct tLayout {
        std::string_view title;
        SIZE panel;
        LONG rise;  // how far above the press the panel starts
    };

    // Draws everything but the scale, inside the picture. `dc` draws on `target`.
    CGauge(engine::IBitmap& target, const platform::Dc& dc, const tLayout& layout, POINT press, std::string_view value);

    void Fill(const RECT& rect, COLORREF color);
    void Tint(const RECT& rect, COLORREF color, std::uint8_t alpha);
    void Outline(const RECT& rect);
    // In smaller type when the text would not fit.
    void Write(const RECT& rect, std::string_view text, int fontHeight, platform::TextLayout layout);

private:
    RECT Placed(const RECT& rect) const { return OffsetRect(rect, m_origin); }
    void DrawBox(const RECT& rect);
    void DrawCaption(const RECT& box, std::string_view text);

    engine::IBitmap& m_target;
    platform::Dc m_dc;
    POINT m_origin;
};
