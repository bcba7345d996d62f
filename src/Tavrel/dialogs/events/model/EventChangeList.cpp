#include "dialogs/events/model/EventChangeList.h"

#include <platform/Text.h>

namespace {

bool IsInstruction(const tHItemData& item) {
    return item.kind == ItemKind::MethodCall || item.kind == ItemKind::AttributeChange ||
           item.kind == ItemKind::ScriptLine;
}

bool IsSameInstruction(const tHItemData& a, const tHItemData& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == ItemKind::ScriptLine) return platform::Trim(a.text) == platform::Trim(b.text);
    return a.GetAction()->action == b.GetAction()->action;
}

// Equal instructions have one target, so they are siblings, and stand in the order that they have in the script.
std::size_t CountEqualBefore(const tHItemData& instruction) {
    std::size_t count = 0;
    for (const auto& sibling : instruction.parent->children) {
        if (sibling.get() == &instruction) break;
        if (IsSameInstruction(*sibling, instruction)) ++count;
    }
    return count;
}

std::optional<std::string> UnlessEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace

tObjectEventExport CEventChangeList::Describe(const tHItemData& item) const {
    const tHEventItemData& event = *item.GetEvent();
    tObjectEventExport record{.object = m_object, .eventName = event.name, .at = UnlessEmpty(event.time)};
    if (item.kind == ItemKind::ScriptLine) record.rawText = item.text;
    if (const tHActionItemData* actionItem = item.GetAction()) {
        const tObjectAction& action = actionItem->action;
        record.action = UnlessEmpty(action.method);
        record.target = UnlessEmpty(action.target);
        record.attribute = UnlessEmpty(action.attribute);
        (record.attribute ? record.value : record.parameter) = action.value;
    }
    return record;
}

tObjectEventExport CEventChangeList::_CreateEventFromAction(const tHItemData& item) const {
    const tHItemData& named = item.kind == ItemKind::Value ? *item.parent : item;
    tObjectEventExport record = Describe(named);
    if (IsInstruction(named)) record.occurrence = CountEqualBefore(named);
    return record;
}

void CEventChangeList::RecordAdd(const tHActionItemData& action) {
    tObjectEventExport record = Describe(action);
    record.action = action.description.label;
    _InsertEventInHistory(EventChange::Add, std::move(record));
}

void CEventChangeList::RecordRemove(const tHItemData& branch) {
    if (IsInstruction(branch)) _InsertEventInHistory(EventChange::Remove, _CreateEventFromAction(branch));
    RecordRemoveChildren(branch);
}

// They go from first to last, so each is the first of its equals when its turn comes.
void CEventChangeList::RecordRemoveChildren(const tHItemData& parent) {
    for (const auto& child : parent.children) {
        if (IsInstruction(*child)) _InsertEventInHistory(EventChange::Remove, Describe(*child));
        RecordRemoveChildren(*child);
    }
}

void CEventChangeList::RecordModify(tObjectEventExport before, const tHItemData& item) {
    before.modified = std::make_shared<const tObjectEventExport>(Describe(item));
    _InsertEventInHistory(EventChange::Modify, std::move(before));
}

void CEventChangeList::_InsertEventInHistory(EventChange kind, tObjectEventExport record) {
    record.kind = kind;
    m_records.resize(m_current);
    m_records.push_back(std::move(record));
    ++m_current;
}
