#pragma once

#include <string>

#include "text/TextInterfaces.h"

// Characters from `begin` up to, and without, `end`.
struct tCharRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A word, or one separator, with its colours. Line ends count as characters, but are not drawn and take no room.
class CZEMLElement {
public:
    CZEMLElement(std::string_view text, tTextColors colors) : m_colors(colors) { SetText(text); }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);
    tTextColors GetColors() const { return m_colors; }
    void SetColors(tTextColors colors) { m_colors = colors; }
    std::size_t GetCharCount() const { return m_charCount; }
    std::string_view GetPiece(tCharRange range) const;

    // As last calculated.
    LONG GetWidth() const { return m_width; }
    LONG CalcWidth(const IZEMLGfxManager& gfx);
    LONG GetXFromCharPos(const IZEMLGfxManager& gfx, std::size_t character) const;
    // For an x inside the element.
    std::size_t GetCharPosFromX(const IZEMLGfxManager& gfx, LONG x) const;

    void Draw(platform::Dc& dc, const IZEMLGfxManager& gfx, POINT at, tCharRange selected) const;

private:
    std::string VisibleText(tCharRange range) const;

    std::string m_text;
    std::size_t m_charCount = 0;
    LONG m_width = 0;
    tTextColors m_colors;
};
