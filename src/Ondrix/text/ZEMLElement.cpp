#include "text/ZEMLElement.h"

#include <platform/Text.h>

namespace {

std::string_view After(std::string_view text, std::size_t characters) {
    for (; characters != 0 && !text.empty(); --characters) platform::TakeCodePoint(text);
    return text;
}

}  // namespace

void CZEMLElement::SetText(std::string_view text) {
    m_text = text;
    for (m_charCount = 0; !text.empty(); ++m_charCount) platform::TakeCodePoint(text);
}

std::string_view CZEMLElement::GetPiece(tCharRange range) const {
    const std::string_view from = After(m_text, range.begin);
    return from.substr(0, from.size() - After(from, range.end - range.begin).size());
}

std::string CZEMLElement::VisibleText(tCharRange range) const {
    std::string text(GetPiece(range));
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

LONG CZEMLElement::CalcWidth(const IZEMLGfxManager& gfx) {
    return m_width = GetXFromCharPos(gfx, m_charCount);
}

LONG CZEMLElement::GetXFromCharPos(const IZEMLGfxManager& gfx, std::size_t character) const {
    return gfx.MeasureText(VisibleText({0, character}));
}

// By halving, since a word may be as long as the text.
std::size_t CZEMLElement::GetCharPosFromX(const IZEMLGfxManager& gfx, LONG x) const {
    tCharRange candidates{0, m_charCount};
    while (candidates.end - candidates.begin > 1) {
        const std::size_t middle = candidates.begin + (candidates.end - candidates.begin) / 2;
        (GetXFromCharPos(gfx, middle) <= x ? candidates.begin : candidates.end) = middle;
    }
    return candidates.begin;
}

void CZEMLElement::Draw(platform::Dc& dc, const IZEMLGfxManager& gfx, POINT at, tCharRange selected) const {
    const auto drawPiece = [&](tCharRange range, tTextColors colors) {
        if (range.begin == range.end) return;
        const RECT cell = OffsetRect(
            {GetXFromCharPos(gfx, range.begin), 0, GetXFromCharPos(gfx, range.end), gfx.GetLineHeight()}, at);
        dc.FillRect(cell, colors.background);
        dc.textColor = colors.text;
        const std::string text = VisibleText(range);
        if (!platform::Trim(text).empty()) dc.TextOut(cell.TopLeft(), text);
    };
    drawPiece({0, selected.begin}, m_colors);
    drawPiece(selected, gfx.GetSelColors());
    drawPiece({selected.end, m_charCount}, m_colors);
}
