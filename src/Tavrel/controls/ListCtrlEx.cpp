#include <Tavrel/controls/ListCtrlEx.h>

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
}

bool CListCtrlEx::OnCmdMsg(UINT command, CCmdUI* update) {
    CMessageTarget* target = FindMessageTarget(parentWidget());
    return target && target->OnCmdMsg(command, update);
}
