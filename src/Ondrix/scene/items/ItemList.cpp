#include "scene/items/ItemList.h"

namespace {

// Counted across all windows, so that one window's handle means nothing to another. They start above the 0 and 1 with
// which SCM_SETSCENEBG may answer in place of a handle.
ItemHandle NewHandle() {
    static std::uintptr_t last = 1;
    return ItemHandle{++last};
}

}  // namespace

CItemList::tNode& CItemList::Add(TComPtr<ISceneItem> item, std::optional<LONG> zOrder) {
    const ItemHandle handle = NewHandle();
    tNode& node = *m_nodes.emplace(handle, std::make_unique<tNode>()).first->second;
    node.handle = handle;
    node.drawing = Query<ISceneRedraw>(item);
    node.item = std::move(item);
    node.m_place = m_order.emplace(zOrder ? *zOrder : kBackgroundKey, &node);
    return node;
}

void CItemList::Remove(tNode& node) {
    Unselect(node);
    m_order.erase(node.m_place);
    m_nodes.erase(m_nodes.find(node.handle));
}

CItemList::tNode* CItemList::Find(ItemHandle handle) const {
    const auto found = m_nodes.find(handle);
    return found == m_nodes.end() ? nullptr : found->second.get();
}

CItemList::tNode* CItemList::Background() const {
    tNode* const bottom = Above(nullptr);
    return bottom && bottom->IsBackground() ? bottom : nullptr;
}

CItemList::tNode* CItemList::LowestImage() const {
    return Above(Background());
}

CItemList::tNode* CItemList::Above(const tNode* node) const {
    const auto next = node ? std::next(Order::const_iterator(node->m_place)) : m_order.begin();
    return next == m_order.end() ? nullptr : next->second;
}

CItemList::tNode* CItemList::Below(const tNode* node) const {
    const auto place = node ? Order::const_iterator(node->m_place) : m_order.end();
    return place == m_order.begin() ? nullptr : std::prev(place)->second;
}

void CItemList::Move(tNode& node, LONG zOrder) {
    m_order.erase(node.m_place);
    node.m_place = m_order.emplace(zOrder, &node);
}

void CItemList::MoveAbove(tNode& node, LONG zOrder) {
    m_order.erase(node.m_place);
    node.m_place = m_order.emplace_hint(m_order.upper_bound(zOrder), platform::SaturatedSum(zOrder, 1), &node);
}

void CItemList::MoveBelow(tNode& node, LONG zOrder) {
    m_order.erase(node.m_place);
    node.m_place = m_order.emplace_hint(m_order.lower_bound(zOrder), platform::SaturatedDifference(zOrder, 1), &node);
}

bool CItemList::Select(tNode& node) {
    if (node.IsSelected()) return false;
    node.m_selection = m_selection.insert(m_selection.begin(), &node);
    return true;
}

bool CItemList::Unselect(tNode& node) {
    if (!node.IsSelected()) return false;
    m_selection.erase(*std::exchange(node.m_selection, std::nullopt));
    return true;
}

void CItemList::UnselectAll() {
    while (!m_selection.empty()) Unselect(*m_selection.front());
}

CItemList::tNode* CItemList::NextSelected(const tNode* node) const {
    if (node && !node->IsSelected()) return nullptr;
    const auto next = node ? std::next(Selection::const_iterator(*node->m_selection)) : m_selection.begin();
    return next == m_selection.end() ? nullptr : *next;
}
