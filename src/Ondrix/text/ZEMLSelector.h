#pragma once

#include <vector>

#include "framework/EventPoint.h"
#include "framework/SceneObjectBase.h"
#include "text/ZEMLLine.h"

// Owns the markup view's text, as lines of words and separators, and its selection.
class CZEMLSelector final : public TImplements<CSceneObjectBase, IZEMLSelector, IZEMLFontChangeSink> {
public:
    CZEMLSelector() { EnableConnectionPoints(); }

    void ReadBuffer(std::string_view text) override;
    std::size_t GetLineCount() const override { return m_lines.size(); }
    LONG GetTextWidth() const override { return m_textWidth; }
    const CZEMLLine* GetLine(std::size_t index) const override;
    std::size_t GetAdaptedCharPos(std::size_t line, std::size_t character) const override;
    tCharPos Clamped(tCharPos position) const override;
    POINT GetPoint(tCharPos position) const override;
    tCharPos GetCharPosFromPoint(POINT point) const override;
    void Select(tCharPos from, tCharPos to) override;
    void Draw(platform::Dc& dc, std::size_t firstLine, std::size_t count, LONG offset) const override;

    void FontChanged() override { Measure(); }
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override { m_textChange.Close(AsUnknown()); }

    void Measure();
    tCharRange SelectedIn(std::size_t line) const;

    IZEMLGfxManager* m_gfx = nullptr;
    std::vector<CZEMLLine> m_lines;
    LONG m_textWidth = 0;
    tCharPos m_selectionBegin;
    tCharPos m_selectionEnd;
    TEventPoint<IZEMLTextChangeSink, &IZEMLTextChangeSink::TextChanged> m_textChange{*this};
};
