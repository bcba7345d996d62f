#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// A list whose 1-based positions are stable handles; 0 means none. Adding fills the lowest freed position first.
template <class T>
class TList {
public:
    using Position = std::uint32_t;

    Position Add(T item) {
        auto hole = std::find(m_slots.begin(), m_slots.end(), std::nullopt);
        if (hole == m_slots.end()) hole = m_slots.emplace(hole);
        hole->emplace(std::move(item));
        return static_cast<Position>(hole - m_slots.begin()) + 1;
    }

    // Takes the item out; nothing when the position holds none.
    std::optional<T> Remove(Position position) {
        if (!Get(position)) return std::nullopt;
        std::optional<T> item = std::exchange(m_slots[position - 1], std::nullopt);
        while (!m_slots.empty() && !m_slots.back()) m_slots.pop_back();
        return item;
    }

    // Null when the position holds no item. The address is good until the next `Add`.
    T* Get(Position position) {
        if (position == 0 || position > m_slots.size() || !m_slots[position - 1]) return nullptr;
        return &*m_slots[position - 1];
    }

    // The lowest position whose item satisfies `matches`, or 0.
    template <class Predicate>
    Position Find(Predicate matches) const {
        const auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](auto& s) { return s && matches(*s); });
        return slot == m_slots.end() ? 0 : static_cast<Position>(slot - m_slots.begin()) + 1;
    }

    bool Empty() const { return m_slots.empty(); }

private:
    std::vector<std::optional<T>> m_slots;
};

}  // namespace engine
