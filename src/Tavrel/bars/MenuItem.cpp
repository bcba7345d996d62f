#include <Tavrel/bars/MenuItem.h>

#include <QMenu>

#include "resources/Tables.h"

CMenuItem::CMenuItem(UINT command, const QString& menuString, QObject* parent)
    : QAction(menuString, parent), m_command(command) {
    if (const tCommand* row = FindCommand(command)) setStatusTip(QString::fromUtf8(row->status));
}

bool CMenuItem::HasChild() const {
    return menu() != nullptr;
}

void CMenuItem::SetBoth(const QString& text, const QString& accelerator) {
    setText(accelerator.isEmpty() ? text : text + u'\t' + accelerator);
}

void CPopupCmdUI::Enable(bool enabled) {
    CCmdUI::Enable(enabled);
    m_item.setEnabled(enabled);
}

void CPopupCmdUI::SetCheck(bool checked) {
    CCmdUI::SetCheck(checked);
    m_item.setCheckable(true);
    m_item.setChecked(checked);
}
