#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace gelvan {

// A hash table by name for the many small tables of a compile, those of each class and each method. It is one block of
// memory, only grows, and does not copy its names: they belong to the records that it indexes.
template <class Value>
class TNameIndex {
public:
    // Null for a name that it lacks. Like the result of Insert, the pointer is good until the next Insert.
    const Value* Find(std::u16string_view name) const {
        if (m_slots.empty()) return nullptr;
        const std::optional<tEntry>& slot = m_slots[PlaceOf(name)];
        return slot ? &slot->value : nullptr;
    }

    // Answers the value that the name has now, and whether that is the new one.
    std::pair<Value*, bool> Insert(std::u16string_view name, Value value) {
        if (2 * m_count >= m_slots.size()) Grow();
        std::optional<tEntry>& slot = m_slots[PlaceOf(name)];
        if (slot) return {&slot->value, false};
        slot = tEntry{name, std::move(value)};
        ++m_count;
        return {&slot->value, true};
    }

private:
    struct tEntry {
        std::u16string_view name;
        Value value;
    };

    static constexpr std::size_t kFirstSize = 8;

    // FNV-1a, with the upper half folded into the bits that choose the slot.
    static std::uint32_t Hash(std::u16string_view name) {
        constexpr std::uint32_t kOffsetBasis = 0x811C9DC5;
        constexpr std::uint32_t kPrime = 0x01000193;
        std::uint32_t hash = kOffsetBasis;
        for (const char16_t unit : name) hash = (hash ^ unit) * kPrime;
        return hash ^ hash >> 16;
    }

    // The slot that holds the name, or the free one where it belongs. At most half are in use, so there is one.
    std::size_t PlaceOf(std::u16string_view name) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t place = Hash(name) & mask;
        while (m_slots[place] && m_slots[place]->name != name) place = (place + 1) & mask;
        return place;
    }

    void Grow() {
        auto old = std::exchange(m_slots, Slots(m_slots.empty() ? kFirstSize : 2 * m_slots.size()));
        for (std::optional<tEntry>& slot : old) {
            if (slot) m_slots[PlaceOf(slot->name)].swap(slot);
        }
    }

    using Slots = std::vector<std::optional<tEntry>>;

    Slots m_slots;  // a power of two
    std::size_t m_count = 0;
};

}  // namespace gelvan
