#pragma once

#include <string>
#include <unordered_map>

#include "framework/EventPoint.h"
#include "framework/SceneObjectBase.h"
#include "text/TextInterfaces.h"

// Keeps the markup view's font and colours, and measures text in that font.
class CZEMLGfxManager final : public TImplements<CSceneObjectBase, IZEMLGfxManager> {
public:
    CZEMLGfxManager() { EnableConnectionPoints(); }

    void SetFont(const platform::Font& font);
    void SetWndBgColor(COLORREF color) { m_windowColor = color; }
    void SetTxtBgColor(COLORREF color) { m_textColors.background = color; }
    void SetTxtColor(COLORREF color) { m_textColors.text = color; }

    const platform::Font& GetFont() const override { return m_dc.font; }
    LONG GetLineHeight() const override { return std::max(m_space.cy, 1); }
    LONG GetSpaceWidth() const override { return m_space.cx; }
    LONG MeasureText(std::string_view text) const override;
    COLORREF GetWndBgColor() const override { return m_windowColor; }
    tTextColors GetTxtColors() const override { return m_textColors; }
    tTextColors GetSelColors() const override { return {platform::kWhite, kSelectionColor}; }

private:
    static constexpr COLORREF kSelectionColor = platform::MakeColor(0, 128, 0);

    void OnSiteRemoving() noexcept override { m_fontChange.Close(AsUnknown()); }

    platform::Dc m_dc;  // over no pixels: it only measures
    SIZE m_space;
    // Markup repeats a few words many times over, and measuring is what a new text costs.
    mutable std::unordered_map<std::string, LONG> m_widths;
    COLORREF m_windowColor = platform::kWhite;
    tTextColors m_textColors{platform::kBlack, platform::kWhite};
    TEventPoint<IZEMLFontChangeSink, &IZEMLFontChangeSink::FontChanged> m_fontChange{*this};
};
