#include "text/ZEMLGfxManager.h"

void CZEMLGfxManager::SetFont(const platform::Font& font) {
    m_dc.font = font;
    m_space = m_dc.GetTextExtent(" ");
    m_widths.clear();
    m_fontChange.Notify();
}

LONG CZEMLGfxManager::MeasureText(std::string_view text) const {
    constexpr std::size_t kMostWidthsKept = 1 << 16;
    if (m_widths.size() >= kMostWidthsKept) m_widths.clear();
    const auto [entry, isNew] = m_widths.try_emplace(std::string(text));
    if (isNew) entry->second = m_dc.GetTextExtent(text).cx;
    return entry->second;
}
