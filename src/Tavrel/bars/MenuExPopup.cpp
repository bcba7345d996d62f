#include <Tavrel/bars/MenuEx.h>
#include <Tavrel/bars/MenuExPopup.h>

#include "resources/Tables.h"

namespace {

constexpr UINT kNoMnemonicCommand = 0xFFFE;

// Takes the entries that are deeper than `depth` off the front.
std::span<const tMenuEntry> TakeChildren(std::span<const tMenuEntry>& entries, int depth) {
    const auto end =
        std::find_if(entries.begin(), entries.end(), [&](const auto& next) { return next.depth <= depth; });
    const std::span<const tMenuEntry> children(entries.begin(), end);
    entries = entries.subspan(children.size());
    return children;
}

}  // namespace

CMenuExPopup::CMenuExPopup(QWidget* parent) : QMenu(parent), m_owner(parent) {
    connect(this, &QMenu::aboutToShow, this, &CMenuExPopup::OnOpening);
    connect(this, &QMenu::aboutToHide, this, &CMenuExPopup::OnClosing);
}

bool CMenuExPopup::LoadPopupMenu(UINT menuId, int subMenu) {
    std::span<const tMenuEntry> entries = FindMenu(menuId);
    for (int index = 0; !entries.empty(); ++index) {
        entries = entries.subspan(1);
        const std::span<const tMenuEntry> children = TakeChildren(entries, 0);
        if (index != subMenu) continue;
        clear();
        Fill(*this, children);
        return !children.empty();
    }
    return false;
}

void CMenuExPopup::Fill(QWidget& menu, std::span<const tMenuEntry> entries) {
    auto* popup = dynamic_cast<CMenuExPopup*>(&menu);
    while (!entries.empty()) {
        const tMenuEntry& entry = entries.front();
        entries = entries.subspan(1);
        const std::span<const tMenuEntry> children = TakeChildren(entries, entry.depth);
        if (!children.empty()) {
            auto* subMenu = new CMenuExPopup(&menu);
            Fill(*subMenu, children);
            auto* item = new CMenuItem(entry.command, QString::fromUtf8(entry.text), &menu);
            item->setMenu<QMenu*>(subMenu);
            menu.addAction(item);
        } else if (popup) {
            popup->InsertMenuA(static_cast<int>(menu.actions().size()), entry.command, QString::fromUtf8(entry.text));
        }
    }
}

void CMenuExPopup::TrackPopupMenu(QPoint screenPoint, QWidget* owner, bool update) {
    m_owner = owner;
    m_update = update;
    exec(screenPoint);
}

CMenuItem* CMenuExPopup::InsertMenuA(int position, UINT command, const QString& text) {
    QAction* before = actions().value(position);
    if (command == ID_SEPARATOR) {
        insertSeparator(before);
        return nullptr;
    }
    auto* item = new CMenuItem(command, text, this);
    connect(item, &QAction::triggered, this, [this, command] { SendCommand(Owner(), command); });
    insertAction(before, item);
    return item;
}

std::optional<int> CMenuExPopup::MapMenuChar(QChar character) const {
    const QList<QAction*> items = actions();
    for (int position = 0; position < items.size(); ++position) {
        const auto* item = dynamic_cast<const CMenuItem*>(items[position]);
        if (!item || item->GetID() == kNoMnemonicCommand) continue;
        if (item->GetText().section(u'&', 1).startsWith(character, Qt::CaseInsensitive)) return position;
    }
    return std::nullopt;
}

void CMenuExPopup::UpdateMenuState() {
    for (CMenuItem* item : CommandItems()) {
        CPopupCmdUI update(*item);
        UpdateCommand(Owner(), item->GetID(), update);
    }
}

const CMenuExPopup& CMenuExPopup::Root() const {
    const auto* above = dynamic_cast<const CMenuExPopup*>(parentWidget());
    return above ? above->Root() : *this;
}

QWidget* CMenuExPopup::Owner() const {
    return Root().m_owner;
}

QList<CMenuItem*> CMenuExPopup::CommandItems() const {
    QList<CMenuItem*> items;
    for (QAction* action : actions()) {
        if (auto* item = dynamic_cast<CMenuItem*>(action); item && !item->HasChild()) items.append(item);
    }
    return items;
}

void CMenuExPopup::OnOpening() {
    if (Root().m_update) UpdateMenuState();
    for (CMenuItem* item : CommandItems()) {
        item->setIcon(item->isChecked() ? QIcon() : CMenuEx::GetPicture(item->GetID()));
    }
}

// A state that is left on a closed menu goes stale, and would block the accelerator. SendCommand asks afresh.
void CMenuExPopup::OnClosing() {
    if (!Root().m_update) return;
    for (CMenuItem* item : CommandItems()) {
        if (!item->shortcut().isEmpty()) item->setEnabled(true);
    }
}
