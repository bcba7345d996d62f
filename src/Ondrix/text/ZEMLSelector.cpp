#include "text/ZEMLSelector.h"

namespace {

constexpr std::string_view kDelimiters = " \t\n/*-+=(){}[]<>.,;:!?'\"`^~|\\&%$";

// Takes one delimiter, or a whole run of other characters, off a text that is not empty.
std::string_view _WmxTcsTok(std::string_view& text) {
    const std::string_view token = text.substr(0, std::max<std::size_t>(text.find_first_of(kDelimiters), 1));
    text.remove_prefix(token.size());
    return token;
}

// A carriage return is no delimiter: it stays in the word that it follows, and is dropped where it would begin one.
CZEMLLine TakeLine(std::string_view& text, tTextColors colors) {
    CZEMLLine line;
    while (!text.empty()) {
        std::string_view token = _WmxTcsTok(text);
        while (token.starts_with('\r')) token.remove_prefix(1);
        if (!token.empty()) line.AddElement(token, colors);
        if (token == "\n") break;
    }
    return line;
}

}  // namespace

void CZEMLSelector::OnSiteChanged() {
    m_gfx = &Service<IZEMLGfxManager>();
    Connect<IZEMLFontChangeSink>(*m_gfx);
}

void CZEMLSelector::ReadBuffer(std::string_view text) {
    std::vector<CZEMLLine> lines;
    while (!text.empty()) lines.push_back(TakeLine(text, m_gfx->GetTxtColors()));
    m_lines = std::move(lines);
    Select({}, {});
    Measure();
}

void CZEMLSelector::Measure() {
    m_textWidth = 0;
    for (CZEMLLine& line : m_lines) m_textWidth = std::max(m_textWidth, line.CalcElementsWidth(*m_gfx));
    m_textChange.Notify();
}

const CZEMLLine* CZEMLSelector::GetLine(std::size_t index) const {
    return index < m_lines.size() ? &m_lines[index] : nullptr;
}

std::size_t CZEMLSelector::GetAdaptedCharPos(std::size_t line, std::size_t character) const {
    if (line >= m_lines.size()) return 0;
    const std::size_t count = m_lines[line].GetCharCount();
    // Every line but the last holds at least its newline.
    return std::min(character, line + 1 == m_lines.size() ? count : count - 1);
}

tCharPos CZEMLSelector::Clamped(tCharPos position) const {
    if (m_lines.empty()) return {};
    const std::size_t line = std::min(position.line, m_lines.size() - 1);
    return {line, GetAdaptedCharPos(line, position.character)};
}

POINT CZEMLSelector::GetPoint(tCharPos position) const {
    const CZEMLLine* const line = GetLine(position.line);
    return {line ? line->GetXFromCharPos(*m_gfx, position.character) : 0,
            platform::Saturate(static_cast<std::int64_t>(position.line) * m_gfx->GetLineHeight())};
}

tCharPos CZEMLSelector::GetCharPosFromPoint(POINT point) const {
    if (m_lines.empty()) return {};
    const std::size_t line = Clamped({static_cast<std::size_t>(std::max(point.y, 0) / m_gfx->GetLineHeight())}).line;
    return Clamped({line, m_lines[line].GetCharPosFromX(*m_gfx, point.x)});
}

void CZEMLSelector::Select(tCharPos from, tCharPos to) {
    m_selectionBegin = std::min(from, to);
    m_selectionEnd = std::max(from, to);
}

tCharRange CZEMLSelector::SelectedIn(std::size_t line) const {
    if (line < m_selectionBegin.line || line > m_selectionEnd.line) return {};
    return {line == m_selectionBegin.line ? m_selectionBegin.character : 0,
            line == m_selectionEnd.line ? m_selectionEnd.character : m_lines[line].GetCharCount()};
}

void CZEMLSelector::Draw(platform::Dc& dc, std::size_t firstLine, std::size_t count, LONG offset) const {
    dc.font = m_gfx->GetFont();
    POINT at{-offset, 0};
    for (std::size_t line = firstLine; line < std::min(firstLine + count, m_lines.size()); ++line) {
        m_lines[line].Draw(dc, *m_gfx, at, SelectedIn(line));
        at.y += m_gfx->GetLineHeight();
    }
}
