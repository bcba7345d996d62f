#pragma once

#include <Mordane/ComBase.h>

#include "tree/TreeInterfaces.h"

// One line of text in a tree window.
class CZTreeItem final : public TImplements<CComBase, ITreeItem, ITreeRedraw> {
public:
    CZTreeItem(std::string text, std::uint32_t depth);

    void SetText(std::string text) override { m_item.text = std::move(text); }
    std::string GetText() const override { return m_item.text; }
    void SetRect(const RECT& rect) override { m_item.rect = rect; }
    RECT GetRect() const override { return m_item.rect; }
    void SetItem(tZTVItem item) override { m_item = std::move(item); }
    tZTVItem GetItem() const override { return m_item; }
    std::uint32_t GetDepth() const override { return m_depth; }

    void Draw(engine::IBitmap& picture, platform::Dc& dc) override;

private:
    tZTVItem m_item;
    std::uint32_t m_depth;
    COLORREF m_textColor;
};
