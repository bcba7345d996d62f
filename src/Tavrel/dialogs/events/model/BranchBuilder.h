#pragma once

#include "dialogs/events/model/EventCatalog.h"
#include "dialogs/events/model/EventsTree.h"

// The items that one more instruction needs: itself, and its event and its target unless the tree has them.
struct tNewBranch {
    tHItemData* parent = nullptr;  // in the tree; the branch is to be its last child
    std::unique_ptr<tHItemData> top;
    tHItemData* instruction = nullptr;  // in the branch
};

// Works out where instructions belong in the events tree and makes their items.
class CBranchBuilder {
public:
    // Both are borrowed.
    CBranchBuilder(const CEventCatalog& catalog, CEventsTree& tree) : m_catalog(catalog), m_tree(tree) {}

    // Puts the object's present events into the tree.
    void ReadEvents(const ISceneQueries& scene);

    // The time is empty for an event without one.
    tNewBranch ForAction(const std::string& event, const std::string& time, tObjectAction action) const;

private:
    void ReadActions(const ISceneQueries& scene, EventHandle event);
    std::unique_ptr<tHItemData> MakeMethodCall(tObjectAction action) const;
    std::unique_ptr<tHItemData> MakeAttributeChange(tObjectAction action) const;
    tNewBranch Place(const std::string& event, const std::string& time, const std::string& target,
                     std::unique_ptr<tHItemData> instruction) const;

    const CEventCatalog& m_catalog;
    CEventsTree& m_tree;
};
