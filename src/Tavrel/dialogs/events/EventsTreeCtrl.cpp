#include "dialogs/events/EventsTreeCtrl.h"

#include <helpers/QtSupport.h>

namespace {

constexpr QSize kTipSize(100, 29);
constexpr int kTipMaxLength = 80;
constexpr int kTipSwayRoom = 5;

struct tRow : QTreeWidgetItem {
    explicit tRow(tHItemData& shown) : item(shown) {}

    tHItemData& item;
};

// A script line may span several lines, and a row has one.
QString RowText(const tHItemData& item) {
    const QString text = ToQString(item.text);
    return item.kind == ItemKind::ScriptLine ? text.simplified() : text;
}

void SetBold(QTreeWidgetItem* row, bool bold) {
    for (; row; row = row->parent()) {
        QFont font = row->font(0);
        font.setBold(bold);
        row->setFont(0, font);
    }
}

}  // namespace

CEventsTreeCtrl::CEventsTreeCtrl(std::function<void(const tHItemData&)> onSelected, QWidget* parent)
    : CItemsTreeCtrl(parent), m_onSelected(std::move(onSelected)) {
    m_tip.Create(this, kTipSize.width(), kTipSize.height(), kTipMaxLength, kTipSwayRoom);
}

tHItemData* CEventsTreeCtrl::GetCurrentItemData() const {
    return currentItem() ? &static_cast<tRow*>(currentItem())->item : nullptr;
}

void CEventsTreeCtrl::DeleteAllItems() {
    const QSignalBlocker notByTheUser(this);
    HideTip();
    m_boldRow = nullptr;
    m_rows.clear();
    clear();
}

void CEventsTreeCtrl::OnInserted(tHItemData& branch) {
    const QSignalBlocker notByTheUser(this);
    QTreeWidgetItem* parent = branch.parent->kind == ItemKind::Root ? invisibleRootItem() : m_rows.at(branch.parent);
    AddRows(branch, *parent, static_cast<int>(branch.GetIndex()));
}

void CEventsTreeCtrl::OnRemoving(const tHItemData& branch) {
    const QSignalBlocker notByTheUser(this);
    HideTip();
    SetBoldRow(nullptr);
    const std::unique_ptr<QTreeWidgetItem> row(m_rows.at(&branch));
    ForgetRows(branch);
}

void CEventsTreeCtrl::OnTextChanged(const tHItemData& item) {
    m_rows.at(&item)->setText(0, RowText(item));
}

void CEventsTreeCtrl::OnSelected(const tHItemData& item) {
    QTreeWidgetItem* row = m_rows.at(&item);
    if (row != m_boldRow || row != currentItem()) {
        const QSignalBlocker notByTheUser(this);
        SetBoldRow(row);
        setCurrentItem(row);
        scrollToItem(row);
    }
    m_onSelected(item);
}

std::optional<_tTTShowHDR> CEventsTreeCtrl::Describe(const QTreeWidgetItem& row) const {
    const auto* line = dynamic_cast<const tHNCBItemData*>(&static_cast<const tRow&>(row).item);
    if (!line) return std::nullopt;
    const tHNCBItemData::tExcerpt excerpt = line->GetExcerpt();
    return _tTTShowHDR{
        0, {}, ToQString(excerpt.text), QStringLiteral("Line : %1").arg(excerpt.lineNumber), excerpt.isCut};
}

const QIcon& CEventsTreeCtrl::IconFor(const tHItemData& item) const {
    switch (item.kind) {
        case ItemKind::Event: return IconOf(Picture::Event);
        case ItemKind::MethodCall:
        case ItemKind::AttributeChange: return IconOf(Picture::Action);
        case ItemKind::TargetObject: return IconOf(static_cast<const tHObjectItemData&>(item).type);
        case ItemKind::Value: return IconOf(Picture::Value);
        case ItemKind::NoEvent:
        case ItemKind::ScriptLine:
        case ItemKind::Root: break;
    }
    return IconOf(Picture::Line);
}

void CEventsTreeCtrl::AddRows(tHItemData& branch, QTreeWidgetItem& parent, int index) {
    auto* row = new tRow(branch);
    row->setText(0, RowText(branch));
    row->setIcon(0, IconFor(branch));
    parent.insertChild(index, row);
    m_rows[&branch] = row;
    for (const auto& child : branch.children) AddRows(*child, *row, row->childCount());
    if (!branch.children.empty()) row->setExpanded(true);
}

void CEventsTreeCtrl::ForgetRows(const tHItemData& branch) {
    m_rows.erase(&branch);
    for (const auto& child : branch.children) ForgetRows(*child);
}

void CEventsTreeCtrl::SetBoldRow(QTreeWidgetItem* row) {
    SetBold(m_boldRow, false);
    m_boldRow = row;
    SetBold(m_boldRow, true);
}
