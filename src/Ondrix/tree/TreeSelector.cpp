#include "tree/TreeSelector.h"

#include <platform/Window.h>

namespace {

constexpr std::int32_t kRowPitch = 16;
constexpr std::int32_t kRowHeight = 15;
constexpr std::int64_t kIndent = 16;

}  // namespace

void CTreeSelector::OnSiteChanged() {
    m_window = SiteAs<IOleWindow>().GetWindow();
}

TreeNode CTreeSelector::Known(TreeNode node) const {
    return static_cast<std::size_t>(node) < m_nodes.size() ? node : TreeNode::None;
}

TreeNode CTreeSelector::InsertItem(std::string text, TreeNode parent, TreeNode insertAfter) {
    parent = Known(parent);
    const bool isSibling = Known(insertAfter) != TreeNode::None && At(insertAfter).parent == parent;
    const TreeNode previous = isSibling ? insertAfter : At(parent).lastChild;
    const TreeNode next = At(previous).next;
    const std::uint32_t depth = parent == TreeNode::None ? 0 : At(parent).item->GetDepth() + 1;

    const TreeNode node{m_nodes.size()};
    m_nodes.push_back({MakeObject<CZTreeItem>(std::move(text), depth), parent, previous, next});
    (previous == TreeNode::None ? At(parent).firstChild : At(previous).next) = node;
    (next == TreeNode::None ? At(parent).lastChild : At(next).previous) = node;
    return node;
}

TreeNode CTreeSelector::InsertItem(const tZTreeInsert& insert) {
    return InsertItem(insert.text, insert.parent, insert.insertAfter);
}

std::string CTreeSelector::GetItemText(TreeNode node) const {
    return At(node).item ? At(node).item->GetText() : std::string();
}

TreeNode CTreeSelector::NextRow(TreeNode node) const {
    if (At(node).firstChild != TreeNode::None) return At(node).firstChild;
    while (node != TreeNode::None && At(node).next == TreeNode::None) node = At(node).parent;
    return At(node).next;
}

// Rows are laid out as they are drawn, since an insertion moves all those below it.
void CTreeSelector::Draw(engine::IBitmap& picture, platform::Dc& dc) {
    const RECT client = platform::GetClientRect(m_window);
    std::int32_t top = 0;
    for (TreeNode node = NextRow(TreeNode::None); node != TreeNode::None && top < client.bottom; node = NextRow(node)) {
        CZTreeItem& item = *At(node).item;
        item.SetRect({platform::Saturate(item.GetDepth() * kIndent), top, client.right, top + kRowHeight});
        item.Draw(picture, dc);
        top += kRowPitch;
    }
}
