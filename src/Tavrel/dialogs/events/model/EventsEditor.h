#pragma once

#include "dialogs/events/model/EventCatalog.h"
#include "dialogs/events/model/EventsHistory.h"
#include "dialogs/events/model/ValueRules.h"

// An action that the author has picked for an event.
struct tActionChoice {
    std::string event;
    std::string target;  // empty for the action of a global object
    std::string action;  // its name or label
};

enum class EditedField { Value, Time };

// The rules of the value that a value item stands for.
tValueRules GetValueRules(const CEventCatalog& catalog, const tHActionItemData& item);

// All that the events dialog does, without its widgets: every operation keeps the tree, the change list and the history
// in step. It only reads the scene. Operations work on the selected item, and want a running edit ended first.
class CEventsEditor {
public:
    // Reads the object's events. The scene and the view are borrowed.
    CEventsEditor(const ISceneQueries& scene, ObjectHandle object, IEventsTreeView& view);

    std::span<const tObjectEventExport> GetChanges() const { return m_changes.GetChanges(); }
    CEventsTree& GetTree() { return m_tree; }

    // During an edit the selection stays, and moves when the edit ends.
    void Select(tHItemData& item);

    // An event with a time gets a new one each time.
    void AddEvent(const tActionChoice& choice);
    // Takes with it whatever would be left empty.
    void DeleteEvent();

    // These two need a value item. Another attribute starts at its initial value.
    void ChooseAttribute(const std::string& name);
    void ChooseValue(const std::string& value);

    // An edit is one step of the history, however often its text changes, and none if it ends as it began. It does not
    // begin when the selected item has no such field.
    void BeginEdit(EditedField field);
    bool IsEditing() const { return m_edit.has_value(); }
    // Returns the text that the field has to take instead, if any.
    std::optional<std::string> SetEditText(std::string_view typed);
    // A time that another event has is taken back; the result then says so, for the author.
    std::optional<std::string> EndEdit();

    void Undo() { m_history.Undo(); }
    void Redo() { m_history.Redo(); }

private:
    struct tEdit {
        tHItemData* item;  // a value, or an event
        std::string* value;
        tValueRules rules;
        tObjectEventExport before;
        tHItemData* selectAfterwards;
    };

    std::string NewTime(const std::string& eventName) const;
    tObjectAction NewAction(const tActionChoice& choice) const;
    void Replace(const std::string& attribute, const std::string& value, std::string text);

    CEventCatalog m_catalog;
    CEventsTree m_tree;
    CEventChangeList m_changes;
    CEventsHistory m_history{m_tree, m_changes};
    std::optional<tEdit> m_edit;
};
