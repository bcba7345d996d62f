#include <Ondrix/Ondrix.h>
#include <Tavrel/controls/ZTreeCtrl.h>

CZTreeCtrl::CZTreeCtrl(QWidget* parent) : WindowWidget(platform::CreateWindow({kTreeWindowClass}), parent) {}

TreeNode CZTreeCtrl::InsertItem(std::string text, TreeNode parent, TreeNode insertAfter) {
    return InsertItem(tZTreeInsert{parent, insertAfter, std::move(text)});
}

TreeNode CZTreeCtrl::InsertItem(const tZTreeInsert& item) {
    return platform::FromParam<TreeNode>(platform::SendMessage(Handle(), ZTM_INSERTITEM, 0, &item));
}
