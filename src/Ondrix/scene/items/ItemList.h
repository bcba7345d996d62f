#pragma once

#include <Mordane/ConnectionPoint.h>

#include <list>
#include <map>
#include <optional>
#include <unordered_map>

#include "scene/SceneInterfaces.h"
#include "scene/items/ISceneItem.h"

// Owns a scene's items and keeps them in three ways: by handle, in z-order and in the order they were selected.
// The background comes first; images follow by rising value, and equal values keep the order they were placed in.
// No operation on one item walks the list.
class CItemList {
public:
    struct tNode;
    using Order = std::multimap<std::int64_t, tNode*>;
    using Selection = std::list<tNode*>;

    struct tNode {
        ItemHandle handle = ItemHandle::None;
        TComPtr<ISceneItem> item;
        TComPtr<ISceneRedraw> drawing;
        CConnection redrawConnection;
        bool visible = true;

        bool IsBackground() const { return m_place->first == kBackgroundKey; }
        bool IsSelected() const { return m_selection.has_value(); }
        LONG ZOrder() const { return IsBackground() ? 0 : static_cast<LONG>(m_place->first); }

    private:
        friend class CItemList;
        Order::iterator m_place;
        std::optional<Selection::iterator> m_selection;
    };

    // Without a z-order value the item is the background, of which there is at most one.
    tNode& Add(TComPtr<ISceneItem> item, std::optional<LONG> zOrder);
    void Remove(tNode& node);

    // Null for None and for a handle that is not in the list.
    tNode* Find(ItemHandle handle) const;
    tNode* Background() const;
    tNode* LowestImage() const;

    // From null these start at the bottom and at the top; past the end they give null.
    tNode* Above(const tNode* node) const;
    tNode* Below(const tNode* node) const;

    // For images. The last two put the node just past all the images of that value, and give it the next value.
    void Move(tNode& node, LONG zOrder);
    void MoveAbove(tNode& node, LONG zOrder);
    void MoveBelow(tNode& node, LONG zOrder);

    // These answer whether they changed anything.
    bool Select(tNode& node);
    bool Unselect(tNode& node);
    void UnselectAll();
    // The node selected last comes first.
    const Selection& Selected() const { return m_selection; }
    tNode* NextSelected(const tNode* node) const;

private:
    static constexpr std::int64_t kBackgroundKey = INT64_MIN;

    std::unordered_map<ItemHandle, std::unique_ptr<tNode>> m_nodes;
    Order m_order;
    Selection m_selection;
};
