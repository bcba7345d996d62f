#pragma once

#include <Tavrel/MessageTarget.h>

#include <QTreeWidget>

// A list with columns that handles no command itself, but passes each one on to its parent.
class CORVATH_API CListCtrlEx : public QTreeWidget, public CMessageTarget {
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    bool OnCmdMsg(UINT command, CCmdUI* update) override;
};
