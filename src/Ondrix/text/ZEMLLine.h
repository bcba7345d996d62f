#pragma once

#include <optional>
#include <span>
#include <vector>

#include "text/ZEMLElement.h"

// One line of the markup view. It owns its elements; the last is the newline, if the line has one.
class CZEMLLine {
public:
    struct tPlace {
        std::size_t element;  // index
        std::size_t offset;   // characters into it
    };

    void AddElement(std::string_view text, tTextColors colors);
    // Makes two elements of one. Nothing happens at either end of it.
    void Split(tPlace place, const IZEMLGfxManager& gfx);

    std::span<const CZEMLElement> GetElements() const { return m_elements; }
    std::size_t GetCharCount() const { return m_charCount; }
    // None past the last character.
    std::optional<tPlace> GetElement(std::size_t character) const;

    // Measures every element anew, and gives the line's width.
    LONG CalcElementsWidth(const IZEMLGfxManager& gfx);
    LONG GetXFromCharPos(const IZEMLGfxManager& gfx, std::size_t character) const;
    // The character count when x lies right of the line's end.
    std::size_t GetCharPosFromX(const IZEMLGfxManager& gfx, LONG x) const;

    void Draw(platform::Dc& dc, const IZEMLGfxManager& gfx, POINT at, tCharRange selected) const;

private:
    std::vector<CZEMLElement> m_elements;
    std::size_t m_charCount = 0;
};
