#pragma once

#include <functional>
#include <unordered_map>

#include "dialogs/events/ItemsTreeCtrl.h"
#include "dialogs/events/model/EventsTree.h"

// Shows an events tree, row for item, with the way to the selected item in bold. It signals only what the user does.
class CEventsTreeCtrl final : public CItemsTreeCtrl, public IEventsTreeView {
public:
    // `onSelected` hears of the tree's selection once it is shown.
    CEventsTreeCtrl(std::function<void(const tHItemData&)> onSelected, QWidget* parent);

    // Null when no row is current.
    tHItemData* GetCurrentItemData() const;
    // For when the tree that is shown goes away.
    void DeleteAllItems();

    void OnInserted(tHItemData& branch) override;
    void OnRemoving(const tHItemData& branch) override;
    void OnTextChanged(const tHItemData& item) override;
    void OnSelected(const tHItemData& item) override;

private:
    CZToolTip& GetTip() override { return m_tip; }
    std::optional<_tTTShowHDR> Describe(const QTreeWidgetItem& row) const override;

    const QIcon& IconFor(const tHItemData& item) const;
    void AddRows(tHItemData& branch, QTreeWidgetItem& parent, int index);
    void ForgetRows(const tHItemData& branch);
    void SetBoldRow(QTreeWidgetItem* row);

    std::function<void(const tHItemData&)> m_onSelected;
    std::unordered_map<const tHItemData*, QTreeWidgetItem*> m_rows;
    QTreeWidgetItem* m_boldRow = nullptr;
    CZToolTipNCB m_tip;
};
