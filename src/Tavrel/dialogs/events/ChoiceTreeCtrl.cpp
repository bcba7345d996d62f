#include "dialogs/events/ChoiceTreeCtrl.h"

#include <helpers/QtSupport.h>

#include <QScrollBar>

#include <set>

namespace {

constexpr QSize kTipSize(300, 500);
constexpr int kTipMaxLength = 80;

constexpr int kActionDepth = 3;  // event, object, action
constexpr int kRowMargins = 14;  // round a row's picture and label

// An object cannot act on itself while it is being loaded.
constexpr std::string_view kLoadEvent = "OnLoad";

struct tActionRow : QTreeWidgetItem {
    explicit tActionRow(const tActionExport& offered) : action(offered) {}

    const tActionExport& action;
};

QTreeWidgetItem& AddRow(QTreeWidgetItem& parent, QTreeWidgetItem* row, const std::string& text, const QIcon& icon) {
    row->setText(0, ToQString(text));
    row->setIcon(0, icon);
    parent.addChild(row);
    return *row;
}

}  // namespace

CChoiceTreeCtrl::CChoiceTreeCtrl(QWidget* parent) : CItemsTreeCtrl(parent) {
    m_tip.Create(this, kTipSize.width(), kTipSize.height(), kTipMaxLength);
}

void CChoiceTreeCtrl::Fill(const CEventCatalog& catalog) {
    clear();
    m_sceneActions = catalog.GetSceneActions();
    m_targets = catalog.GetTargets();
    for (const tEventExport& event : catalog.GetEvents()) {
        // The branch is made outside the tree, which would otherwise announce each of its rows.
        auto branch = std::make_unique<QTreeWidgetItem>();
        AddActions(*branch, m_sceneActions);
        for (const CEventCatalog::tTarget& target : m_targets) {
            if (target.object == catalog.GetObject() && event.name == kLoadEvent) continue;
            AddActions(AddRow(*branch, new QTreeWidgetItem, target.name, IconOf(target.type)), target.actions);
        }
        AddRow(*invisibleRootItem(), branch.release(), event.name, IconOf(Picture::Event));
    }
}

int CChoiceTreeCtrl::GetWidthForActions() const {
    std::set<std::string_view> labels;
    for (const CEventCatalog::tTarget& target : m_targets) {
        for (const tActionExport& action : target.actions) labels.insert(action.label);
    }

    int widest = 0;
    for (const std::string_view label : labels) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(ToQString(label)));
    }
    return 2 * frameWidth() + kActionDepth * indentation() + iconSize().width() + kRowMargins + widest +
           verticalScrollBar()->sizeHint().width();
}

void CChoiceTreeCtrl::AddActions(QTreeWidgetItem& parent, const std::vector<tActionExport>& actions) const {
    for (const tActionExport& action : actions) {
        AddRow(parent, new tActionRow(action), action.label, IconOf(Picture::Action));
    }
}

std::optional<tActionChoice> CChoiceTreeCtrl::ChoiceOf(const QTreeWidgetItem* row) {
    const auto* actionRow = dynamic_cast<const tActionRow*>(row);
    if (!actionRow) return std::nullopt;
    const QTreeWidgetItem* parent = row->parent();
    const std::string parentText = parent->text(0).toStdString();
    if (!parent->parent()) return tActionChoice{parentText, {}, actionRow->action.label};
    return tActionChoice{parent->parent()->text(0).toStdString(), parentText, actionRow->action.label};
}

std::optional<_tTTShowHDR> CChoiceTreeCtrl::Describe(const QTreeWidgetItem& row) const {
    const auto* actionRow = dynamic_cast<const tActionRow*>(&row);
    if (!actionRow) return std::nullopt;
    const tActionExport& action = actionRow->action;
    const char* title = action.kind == ActionKind::MethodCall ? "Type  :  Method" : "Type  :  Change Object Attribute";
    return _tTTShowHDR{0, {}, ToQString(action.description).remove(u'\r'), title};
}
