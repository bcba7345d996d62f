#include "dialogs/events/model/EventsHistory.h"

#include <algorithm>
#include <utility>

tEHItemAddRemove::tEHItemAddRemove(tHItemData& parent, std::size_t index, std::unique_ptr<tHItemData> branch)
    : m_item(*branch), m_parent(parent), m_index(index), m_outOfTree(std::move(branch)) {}

tEHItemAddRemove::tEHItemAddRemove(tHItemData& branch)
    : m_item(branch), m_parent(*branch.parent), m_index(branch.GetIndex()) {}

void tEHItemAddRemove::Exchange(CEventsTree& tree) {
    if (m_outOfTree) {
        tree.Insert(m_parent, m_index, std::move(m_outOfTree));
        tree.Select(m_item);
    } else {
        m_outOfTree = tree.Take(m_item);
    }
}

tEHItemModify::tEHItemModify(tHItemData& item, Places places) : m_item(item), m_otherText(item.text) {
    for (std::string* place : places) m_values.push_back({place, *place});
}

bool tEHItemModify::HasChanged() const {
    return std::any_of(m_values.begin(), m_values.end(),
                       [](const tValue& value) { return *value.place != value.other; });
}

void tEHItemModify::Exchange(CEventsTree& tree) {
    ExchangeValues(tree);
    tree.Select(m_item);
}

void tEHItemModify::ExchangeValues(CEventsTree& tree) {
    for (tValue& value : m_values) value.place->swap(value.other);
    tree.SetText(m_item, std::exchange(m_otherText, m_item.text));
}

tEHItem& CEventsHistory::InsertItem(std::unique_ptr<tEHItem> step) {
    step->currentEvent = m_changes.GetCurrentEvent();
    m_steps.resize(m_applied);
    m_steps.push_back(std::move(step));
    return *m_steps[m_applied++];
}

tEHItem* CEventsHistory::Peek() const {
    return m_steps.empty() ? nullptr : m_steps.back().get();
}

void CEventsHistory::Pop() {
    if (m_steps.empty()) return;
    m_steps.pop_back();
    m_applied = std::min(m_applied, m_steps.size());
}

void CEventsHistory::Undo() {
    if (m_applied > 0) Exchange(*m_steps[--m_applied]);
}

void CEventsHistory::Redo() {
    if (m_applied < m_steps.size()) Exchange(*m_steps[m_applied++]);
}

void CEventsHistory::Exchange(tEHItem& step) {
    m_changes.SetCurrentEvent(std::exchange(step.currentEvent, m_changes.GetCurrentEvent()));
    step.Exchange(m_tree);
}
