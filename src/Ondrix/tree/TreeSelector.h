#pragma once

#include <Ondrix/TreeMessages.h>

#include <vector>

#include "framework/SceneObjectBase.h"
#include "tree/ZTreeItem.h"

// Owns the items of a tree window, and draws them one to a row, each under its parent. A node that it did not hand out
// acts as None, whose children are the top level.
class CTreeSelector final : public TImplements<CSceneObjectBase, ITreeSelector, ITreeRedraw> {
public:
    TreeNode InsertItem(std::string text, TreeNode parent, TreeNode insertAfter);
    TreeNode InsertItem(const tZTreeInsert& insert);
    // Items stay as long as the tree.
    void DeleteItem(TreeNode) {}

    TreeNode GetChildItem(TreeNode node) const { return At(node).firstChild; }
    TreeNode GetParentItem(TreeNode node) const { return At(node).parent; }
    TreeNode GetNextSiblingItem(TreeNode node) const { return At(node).next; }
    TreeNode GetPreviousSiblingItem(TreeNode node) const { return At(node).previous; }
    std::string GetItemText(TreeNode node) const;

    void Draw(engine::IBitmap& picture, platform::Dc& dc) override;

private:
    struct tNode {
        TComPtr<CZTreeItem> item;
        TreeNode parent = TreeNode::None;
        TreeNode previous = TreeNode::None;
        TreeNode next = TreeNode::None;
        TreeNode firstChild = TreeNode::None;
        TreeNode lastChild = TreeNode::None;
    };

    void OnSiteChanged() override;

    TreeNode Known(TreeNode node) const;
    tNode& At(TreeNode node) { return m_nodes[static_cast<std::size_t>(Known(node))]; }
    const tNode& At(TreeNode node) const { return m_nodes[static_cast<std::size_t>(Known(node))]; }
    TreeNode NextRow(TreeNode node) const;

    HWND m_window = HWND::None;
    std::vector<tNode> m_nodes = std::vector<tNode>(1);  // indexed by TreeNode; the first is the root, and has no item
};
