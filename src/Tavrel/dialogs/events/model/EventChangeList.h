#pragma once

#include <span>

#include "dialogs/events/model/EventItems.h"

// What the author has changed in the events of one object, in order and as the scene document takes it. Records that
// were undone stay behind the current one until a new change takes their place.
class CEventChangeList {
public:
    explicit CEventChangeList(ObjectHandle object) : m_object(object) {}

    // A record that names the item as it is now: an instruction, or else just its event.
    tObjectEventExport _CreateEventFromAction(const tHItemData& item) const;

    void RecordAdd(const tHActionItemData& action);
    // For a branch that is still in the tree.
    void RecordRemove(const tHItemData& branch);
    void RecordModify(tObjectEventExport before, const tHItemData& item);

    // The current record, counted from 1; 0 when there is none.
    std::size_t GetCurrentEvent() const { return m_current; }
    void SetCurrentEvent(std::size_t current) { m_current = current; }

    // From the first record to the current one.
    std::span<const tObjectEventExport> GetChanges() const { return {m_records.data(), m_current}; }

private:
    tObjectEventExport Describe(const tHItemData& item) const;
    void RecordRemoveChildren(const tHItemData& parent);
    void _InsertEventInHistory(EventChange kind, tObjectEventExport record);

    ObjectHandle m_object;
    std::vector<tObjectEventExport> m_records;
    std::size_t m_current = 0;
};
