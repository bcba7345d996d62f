#pragma once

#include "dialogs/events/model/EventItems.h"

// Whatever shows an events tree.
struct IEventsTreeView {
    virtual void OnInserted(tHItemData& branch) = 0;
    virtual void OnRemoving(const tHItemData& branch) = 0;
    virtual void OnTextChanged(const tHItemData& item) = 0;
    // Also comes for the item that is selected already, when its values have changed.
    virtual void OnSelected(const tHItemData& item) = 0;

protected:
    ~IEventsTreeView() = default;
};

// The events of one object with their actions, and which item is selected. It is never empty: without events it holds
// the item "No Event".
class CEventsTree {
public:
    // The view is borrowed.
    explicit CEventsTree(IEventsTreeView& view);

    // Its children are the events; it is not shown itself.
    tHItemData& GetRoot() { return m_root; }
    // Names ignore case, as they do in the scene. Null when there is no such event besides `except`.
    tHEventItemData* FindEvent(std::string_view name, std::string_view time, const tHItemData* except = nullptr);
    // The latest time of the events with that name, if there are any.
    std::optional<std::int32_t> _GetBiggestAt(std::string_view name) const;

    // Whoever inserts goes on to select something.
    void Insert(tHItemData& parent, std::size_t index, std::unique_ptr<tHItemData> branch);
    std::size_t CountChildren(const tHItemData& parent) const;
    // The selection moves to a neighbour.
    std::unique_ptr<tHItemData> Take(tHItemData& branch);
    void SetText(tHItemData& item, std::string text);

    void Select(tHItemData& item);
    tHItemData& GetSelection() const { return *m_selection; }

private:
    bool ShowsNoEvent() const;
    void SetTreeCtrlToNoEvent();
    std::unique_ptr<tHItemData> Unlink(tHItemData& branch);

    IEventsTreeView& m_view;
    tHItemData m_root{ItemKind::Root, {}};
    tHItemData* m_selection = nullptr;
};
