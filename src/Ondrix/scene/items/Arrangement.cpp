#include "scene/items/Arrangement.h"

#include <vector>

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
    const bool vertical = direction == Spacing::Vertical;
    const auto start = [vertical](const SSortItem& placed) { return vertical ? placed.seen.top : placed.seen.left; };

    std::vector<SSortItem> sorted;
    for (ISceneItem* item : items) sorted.emplace_back(*item);
    std::ranges::stable_sort(sorted, {}, start);

    std::int64_t next = start(sorted.front());
    for (const SSortItem& placed : sorted) {
        const LONG shift = platform::SaturatedDifference(next, start(placed));
        placed.MoveBy(vertical ? POINT{0, shift} : POINT{shift, 0});
        next += std::int64_t{vertical ? placed.seen.Height() : placed.seen.Width()} + gap;
    }
}
