#include "scene/items/Arrangement.h"

#include <vector>

#include "framework/Axis.h"

namespace {

// An item's rectangle starts at its position, also when it is mirrored.
struct SSortItem {
    ISceneItem* item;
    POINT position;
    RECT seen;

    explicit SSortItem(ISceneItem& source) : SSortItem(source, ReadItem(source, SCIF_RECT).rect) {}
    SSortItem(ISceneItem& source, const RECT& rect)
        : item(&source), position(rect.TopLeft()), seen(NormalizeRect(rect)) {}

    void MoveBy(POINT delta) const { MoveItemTo(*item, position + delta); }
};

}  // namespace

void AlignItem(ISceneItem& item, const RECT& reference, Alignment alignment) {
    const SSortItem placed(item);
    const RECT target = NormalizeRect(reference);
    const POINT toStart = target.TopLeft() - placed.seen.TopLeft();
    const POINT toEnd = target.BottomRight() - placed.seen.BottomRight();
    switch (alignment) {
        case Alignment::Left: return placed.MoveBy({toStart.x, 0});
        case Alignment::Right: return placed.MoveBy({toEnd.x, 0});
        case Alignment::Top: return placed.MoveBy({0, toStart.y});
        case Alignment::Bottom: return placed.MoveBy({0, toEnd.y});
    }
}

void SpaceEvenly(std::span<ISceneItem* const> items, Spacing direction, LONG gap) {
    if (items.empty()) return;
    const Axis axis = direction == Spacing::Vertical ? Axis::Y : Axis::X;
    const auto start = [axis](const SSortItem& placed) { return Along(axis, placed.seen.TopLeft()); };

    std::vector<SSortItem> sorted;
    for (ISceneItem* item : items) sorted.emplace_back(*item);
    std::ranges::stable_sort(sorted, {}, start);

    std::int64_t next = start(sorted.front());
    for (const SSortItem& placed : sorted) {
        placed.MoveBy(PointOn(axis, platform::SaturatedDifference(next, start(placed))));
        next += std::int64_t{OnAxis(axis, placed.seen).Width()} + gap;
    }
}
