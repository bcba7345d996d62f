#pragma once

#include "dialogs/events/model/EventChangeList.h"
#include "dialogs/events/model/EventsTree.h"

// One step of the history. It holds whichever side of a change the tree does not, so that undoing and redoing are the
// same exchange. The items that it points to live in the tree or in other steps, and are in the tree at its turn.
struct tEHItem {
    virtual ~tEHItem() = default;
    virtual void Exchange(CEventsTree& tree) = 0;

    std::size_t currentEvent = 0;  // of the change list, on the other side of the change
};

// Adds or removes a branch, and owns it while it is out of the tree. The first exchange makes the change.
class tEHItemAddRemove final : public tEHItem {
public:
    // For a new branch.
    tEHItemAddRemove(tHItemData& parent, std::size_t index, std::unique_ptr<tHItemData> branch);
    // For one that is in the tree.
    explicit tEHItemAddRemove(tHItemData& branch);

    void Exchange(CEventsTree& tree) override;

private:
    tHItemData& m_item;
    tHItemData& m_parent;
    std::size_t m_index;
    std::unique_ptr<tHItemData> m_outOfTree;
};

// Notes an item's text and some values behind it, before they are changed where they are.
class tEHItemModify final : public tEHItem {
public:
    using Places = std::initializer_list<std::string*>;

    tEHItemModify(tHItemData& item, Places places);

    // Goes by the values, because the text does not tell: "opacity : 1 %" stands for both 1 and 1%.
    bool HasChanged() const;
    void Exchange(CEventsTree& tree) override;
    // The same, but leaves the selection alone.
    void ExchangeValues(CEventsTree& tree);

private:
    struct tValue {
        std::string* place;
        std::string other;
    };

    tHItemData& m_item;
    std::string m_otherText;
    std::vector<tValue> m_values;
};

// The events dialog's own undo history, which keeps the tree and the change list in step. It has no size limit.
class CEventsHistory {
public:
    // Both are borrowed.
    CEventsHistory(CEventsTree& tree, CEventChangeList& changes) : m_tree(tree), m_changes(changes) {}

    // Drops the steps that were undone. The change list gets the step's records afterwards.
    tEHItem& InsertItem(std::unique_ptr<tEHItem> step);
    // The last step; null when there is none.
    tEHItem* Peek() const;
    // Forgets the last step without undoing it.
    void Pop();

    void Undo();
    void Redo();

private:
    void Exchange(tEHItem& step);

    CEventsTree& m_tree;
    CEventChangeList& m_changes;
    std::vector<std::unique_ptr<tEHItem>> m_steps;
    std::size_t m_applied = 0;
};
