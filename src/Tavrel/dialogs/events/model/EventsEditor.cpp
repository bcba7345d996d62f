#include "dialogs/events/model/EventsEditor.h"

#include <Mordane/ErrorLog.h>
#include <platform/Text.h>

#include <utility>

#include "dialogs/events/model/BranchBuilder.h"

using platform::Concat;

tValueRules GetValueRules(const CEventCatalog& catalog, const tHActionItemData& item) {
    if (item.kind == ItemKind::MethodCall) return tValueRules::Of(item.description.parameters.front());
    return tValueRules::Of(catalog.GetAttribute(item.action.target, item.action.attribute));
}

CEventsEditor::CEventsEditor(const ISceneQueries& scene, ObjectHandle object, IEventsTreeView& view)
    : m_catalog(scene, object), m_tree(view), m_changes(object) {
    CBranchBuilder(m_catalog, m_tree).ReadEvents(scene);
    m_tree.Select(*m_tree.GetRoot().children.front());
}

void CEventsEditor::Select(tHItemData& item) {
    if (m_edit) m_edit->selectAfterwards = &item;
    m_tree.Select(m_edit ? m_tree.GetSelection() : item);
}

std::string CEventsEditor::NewTime(const std::string& eventName) const {
    const tEventExport event = m_catalog.GetEvent(eventName);
    if (!event.hasParameter) return {};
    const std::optional<std::int32_t> biggest = m_tree._GetBiggestAt(eventName);
    return std::to_string(biggest ? std::min(*biggest, event.maximum - 1) + 1 : 0);
}

tObjectAction CEventsEditor::NewAction(const tActionChoice& choice) const {
    const tActionExport description = m_catalog.GetAction(choice.target, choice.action);
    if (description.kind == ActionKind::AttributeChange) {
        const tValueRules rules = tValueRules::Of(m_catalog.GetAttributes(choice.target).at(0));
        return {{}, choice.target, rules.name, rules.initial};
    }
    tObjectAction call{description.label, choice.target, {}, {}};
    if (!description.parameters.empty()) call.value = tValueRules::Of(description.parameters.front()).initial;
    return call;
}

void CEventsEditor::AddEvent(const tActionChoice& choice) {
    tNewBranch branch =
        CBranchBuilder(m_catalog, m_tree).ForAction(choice.event, NewTime(choice.event), NewAction(choice));
    tHActionItemData& action = *branch.instruction->GetAction();

    WmxTrace(__LINE__, __FILE__, "History Creation");
    const std::size_t index = m_tree.CountChildren(*branch.parent);
    m_history.InsertItem(std::make_unique<tEHItemAddRemove>(*branch.parent, index, std::move(branch.top)))
        .Exchange(m_tree);
    m_changes.RecordAdd(action);
    m_tree.Select(action.children.empty() ? action : *action.children.front());
}

void CEventsEditor::DeleteEvent() {
    tHItemData* branch = &m_tree.GetSelection();
    if (branch->kind == ItemKind::NoEvent) return;
    while (branch->kind != ItemKind::Event && branch->parent->children.size() == 1) branch = branch->parent;

    tEHItem& step = m_history.InsertItem(std::make_unique<tEHItemAddRemove>(*branch));
    m_changes.RecordRemove(*branch);
    step.Exchange(m_tree);
}

void CEventsEditor::ChooseAttribute(const std::string& name) {
    const tObjectAction& action = m_tree.GetSelection().GetAction()->action;
    if (name == action.attribute) return;
    const tValueRules rules = tValueRules::Of(m_catalog.GetAttribute(action.target, name));
    Replace(name, rules.initial, rules.MakeItemText(rules.initial));
}

void CEventsEditor::ChooseValue(const std::string& value) {
    const tHActionItemData& item = *m_tree.GetSelection().GetAction();
    if (value == item.action.value) return;
    Replace(item.action.attribute, value, Concat(GetValueRules(m_catalog, item).name, " : ", value));
}

void CEventsEditor::Replace(const std::string& attribute, const std::string& value, std::string text) {
    tHItemData& item = m_tree.GetSelection();
    tObjectAction& action = item.GetAction()->action;
    tObjectEventExport before = m_changes._CreateEventFromAction(item);
    m_history.InsertItem(
        std::make_unique<tEHItemModify>(item, tEHItemModify::Places{&action.attribute, &*action.value}));

    action.attribute = attribute;
    *action.value = value;
    m_changes.RecordModify(std::move(before), item);
    m_tree.SetText(item, std::move(text));
    m_tree.Select(item);
}

void CEventsEditor::BeginEdit(EditedField field) {
    tHItemData& selection = m_tree.GetSelection();
    tHEventItemData* event = selection.GetEvent();
    if (field == EditedField::Time && event && event->description.hasParameter) {
        m_edit = {event, &event->time, tValueRules::Of(event->description), {}, &selection};
    } else if (field == EditedField::Value && selection.kind == ItemKind::Value) {
        tHActionItemData& action = *selection.GetAction();
        m_edit = {&selection, &*action.action.value, GetValueRules(m_catalog, action), {}, &selection};
    } else {
        return;
    }
    m_edit->before = m_changes._CreateEventFromAction(*m_edit->item);
    m_history.InsertItem(std::make_unique<tEHItemModify>(*m_edit->item, tEHItemModify::Places{m_edit->value}));
}

std::optional<std::string> CEventsEditor::SetEditText(std::string_view typed) {
    if (!m_edit) return std::nullopt;
    const tTypedValue value = m_edit->rules.Accept(typed);
    *m_edit->value = value.stored;

    tHItemData& item = *m_edit->item;
    m_tree.SetText(
        item, item.kind == ItemKind::Event ? item.GetEvent()->MakeText() : m_edit->rules.MakeItemText(value.stored));
    return value.isCorrected ? std::optional(value.shown) : std::nullopt;
}

std::optional<std::string> CEventsEditor::EndEdit() {
    if (!m_edit) return std::nullopt;
    tEdit edit = *std::exchange(m_edit, std::nullopt);
    auto& step = static_cast<tEHItemModify&>(*m_history.Peek());

    std::optional<std::string> refusal;
    const tHEventItemData& event = *edit.item->GetEvent();
    if (edit.item == &event && m_tree.FindEvent(event.name, event.time, &event)) {
        refusal = Concat("Event ", event.name, " at ", event.time, " already exists.\r\nOperation aborted.");
    }

    if (!refusal && step.HasChanged()) {
        m_changes.RecordModify(std::move(edit.before), *edit.item);
    } else {
        step.ExchangeValues(m_tree);
        m_history.Pop();
    }
    m_tree.Select(*edit.selectAfterwards);
    return refusal;
}
