#pragma once

#include <span>

#include "scene/items/ISceneItem.h"

// Lining items up. Both only move them, and go by the edges that are seen, whether or not an item is mirrored.

// Puts one edge of the item on the same edge of `reference`.
void AlignItem(ISceneItem& item, const RECT& reference, Alignment alignment);

// The first along the direction stays; each of the others follows the one before at a distance of `gap`.
void SpaceEvenly(std::span<ISceneItem* const> items, Spacing direction, LONG gap);
