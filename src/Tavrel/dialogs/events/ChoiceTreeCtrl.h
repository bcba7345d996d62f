#pragma once

#include "dialogs/events/ItemsTreeCtrl.h"
#include "dialogs/events/model/EventsEditor.h"

// Offers every event of an object, and under each the actions of the global objects and of the scene's objects.
class CChoiceTreeCtrl final : public CItemsTreeCtrl {
public:
    explicit CChoiceTreeCtrl(QWidget* parent);

    void Fill(const CEventCatalog& catalog);
    // The width at which no action's label is cut off, even beside a scroll bar.
    int GetWidthForActions() const;

    // Nothing unless the row is an action.
    static std::optional<tActionChoice> ChoiceOf(const QTreeWidgetItem* row);

private:
    CZToolTip& GetTip() override { return m_tip; }
    std::optional<_tTTShowHDR> Describe(const QTreeWidgetItem& row) const override;

    void AddActions(QTreeWidgetItem& parent, const std::vector<tActionExport>& actions) const;

    // The rows point into these.
    std::vector<tActionExport> m_sceneActions;
    std::vector<CEventCatalog::tTarget> m_targets;
    CZToolTipAddEvent m_tip;
};
