#include "text/ZEMLLine.h"

using platform::SaturatedSum;

void CZEMLLine::AddElement(std::string_view text, tTextColors colors) {
    m_charCount += m_elements.emplace_back(text, colors).GetCharCount();
}

void CZEMLLine::Split(tPlace place, const IZEMLGfxManager& gfx) {
    CZEMLElement& head = m_elements.at(place.element);
    if (place.offset == 0 || place.offset >= head.GetCharCount()) return;
    CZEMLElement tail(head.GetPiece({place.offset, head.GetCharCount()}), head.GetColors());
    head = CZEMLElement(head.GetPiece({0, place.offset}), head.GetColors());
    head.CalcWidth(gfx);
    tail.CalcWidth(gfx);
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(place.element) + 1, std::move(tail));
}

std::optional<CZEMLLine::tPlace> CZEMLLine::GetElement(std::size_t character) const {
    for (std::size_t index = 0; index < m_elements.size(); ++index) {
        if (character < m_elements[index].GetCharCount()) return tPlace{index, character};
        character -= m_elements[index].GetCharCount();
    }
    return std::nullopt;
}

LONG CZEMLLine::CalcElementsWidth(const IZEMLGfxManager& gfx) {
    LONG width = 0;
    for (CZEMLElement& element : m_elements) width = SaturatedSum(width, element.CalcWidth(gfx));
    return width;
}

LONG CZEMLLine::GetXFromCharPos(const IZEMLGfxManager& gfx, std::size_t character) const {
    const std::optional<tPlace> place = GetElement(character);
    LONG x = place ? m_elements[place->element].GetXFromCharPos(gfx, place->offset) : 0;
    for (const CZEMLElement& before : GetElements().first(place ? place->element : m_elements.size())) {
        x = SaturatedSum(x, before.GetWidth());
    }
    return x;
}

std::size_t CZEMLLine::GetCharPosFromX(const IZEMLGfxManager& gfx, LONG x) const {
    std::size_t start = 0;
    for (const CZEMLElement& element : m_elements) {
        if (x < element.GetWidth()) return start + element.GetCharPosFromX(gfx, x);
        x -= element.GetWidth();
        start += element.GetCharCount();
    }
    return start;
}

void CZEMLLine::Draw(platform::Dc& dc, const IZEMLGfxManager& gfx, POINT at, tCharRange selected) const {
    const RECT clip = dc.ClipRect();
    std::size_t start = 0;
    for (const CZEMLElement& element : m_elements) {
        if (at.x >= clip.right) break;
        const std::size_t end = start + element.GetCharCount();
        const auto within = [&](std::size_t character) { return std::clamp(character, start, end) - start; };
        const POINT next = at + POINT{element.GetWidth(), 0};
        if (next.x > clip.left) element.Draw(dc, gfx, at, {within(selected.begin), within(selected.end)});
        at = next;
        start = end;
    }
}
