#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace gelvan {

// A hash table by name for the tables of a compile: those of the document, of each class and of each method. It is one
// block of memory, so that a look-up stays cheap when a large document has outgrown the processor's cache. It does not
// copy its names: they belong to the records that it indexes.
template <class Value>
class TNameIndex {
public:
    // Null for a name that it lacks. Like the result of Insert, the pointer is good until the next change.
    const Value* Find(std::u16string_view name) const {
        if (m_slots.empty()) return nullptr;
        const tSlot& slot = m_slots[PlaceOf(name, Hash(name))];
        return slot.IsUsed() ? &slot.value : nullptr;
    }

    // Answers the value that the name has now, and whether that is the new one.
    std::pair<Value*, bool> Insert(std::u16string_view name, Value value) {
        if (2 * m_count >= m_slots.size()) Grow();
        const std::uint32_t hash = Hash(name);
        tSlot& slot = m_slots[PlaceOf(name, hash)];
        if (slot.IsUsed()) return {&slot.value, false};
        slot = {hash, name, std::move(value)};
        ++m_count;
        return {&slot.value, true};
    }

    // The name must be present.
    void Remove(std::u16string_view name) {
        std::size_t gap = PlaceOf(name, Hash(name));
        // A search ends at a free slot, so those that were pushed past this one move back.
        for (std::size_t place = Wrap(gap + 1); m_slots[place].IsUsed(); place = Wrap(place + 1)) {
            if (Wrap(place - m_slots[place].hash) < Wrap(place - gap)) continue;
            m_slots[gap] = std::move(m_slots[place]);
            gap = place;
        }
        m_slots[gap] = {};
        --m_count;
    }

    // In no particular order.
    template <class Visitor>
    void ForEachValue(Visitor visit) const {
        for (const tSlot& slot : m_slots) {
            if (slot.IsUsed()) visit(slot.value);
        }
    }

private:
    struct tSlot {
        std::uint32_t hash = 0;
        std::u16string_view name;
        Value value{};

        bool IsUsed() const { return hash != 0; }
    };

    static constexpr std::size_t kFirstSize = 8;

    // FNV-1a, with the upper half folded into the bits that choose the slot. Never 0.
    static std::uint32_t Hash(std::u16string_view name) {
        constexpr std::uint32_t kOffsetBasis = 0x811C9DC5;
        constexpr std::uint32_t kPrime = 0x01000193;
        constexpr std::uint32_t kTopBit = 0x80000000;
        std::uint32_t hash = kOffsetBasis;
        for (const char16_t unit : name) hash = (hash ^ unit) * kPrime;
        return (hash ^ hash >> 16) | kTopBit;
    }

    std::size_t Wrap(std::size_t place) const { return place & (m_slots.size() - 1); }

    // The slot that holds the name, or the free one where it belongs. At most half are in use, so there is one.
    std::size_t PlaceOf(std::u16string_view name, std::uint32_t hash) const {
        for (std::size_t place = Wrap(hash);; place = Wrap(place + 1)) {
            const tSlot& slot = m_slots[place];
            if (!slot.IsUsed() || (slot.hash == hash && slot.name == name)) return place;
        }
    }

    void Grow() {
        auto old = std::exchange(m_slots, std::vector<tSlot>(m_slots.empty() ? kFirstSize : 2 * m_slots.size()));
        for (tSlot& slot : old) {
            if (slot.IsUsed()) m_slots[PlaceOf(slot.name, slot.hash)] = std::move(slot);
        }
    }

    std::vector<tSlot> m_slots;  // a power of two
    std::size_t m_count = 0;
};

}  // namespace gelvan
