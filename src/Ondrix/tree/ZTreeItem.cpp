#include "tree/ZTreeItem.h"

#include <platform/Desktop.h>

#include "framework/Gfx.h"

CZTreeItem::CZTreeItem(std::string text, std::uint32_t depth)
    : m_item{std::move(text), {}}, m_depth(depth), m_textColor(platform::GetSysColor(platform::SysColor::WindowText)) {}

void CZTreeItem::Draw(engine::IBitmap&, platform::Dc& dc) {
    constexpr int kFontHeight = 11;
    platform::Dc text = dc;
    text.font = GfxCreateFont("Tahoma", kFontHeight, false);
    text.textColor = m_textColor;
    text.textBackground.reset();
    text.DrawText(m_item.rect, m_item.text, platform::TextLayout::LeftEllipsis);
}
