#pragma once

#include <Ondrix/TreeMessages.h>
#include <platform/WindowWidget.h>

// A tree window of the controls library, as a widget. Needs InitWindowClass; without it nothing can be inserted.
class CORVATH_API CZTreeCtrl : public platform::WindowWidget {
public:
    explicit CZTreeCtrl(QWidget* parent = nullptr);

    // The window's answer: the new node, or none.
    TreeNode InsertItem(std::string text, TreeNode parent = TreeNode::None, TreeNode insertAfter = TreeNode::None);
    TreeNode InsertItem(const tZTreeInsert& item);
};
