#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "framework/Errors.h"

namespace gelvan {

// Addresses an item of a TList, counting from 1.
using tHandle = std::uint32_t;
inline constexpr tHandle kNoHandle = 0;

// Items addressed by handles. A new item takes the lowest free handle; ids in the stream depend on that order.
template <class T>
class TList {
public:
    tHandle Add(T item) {
        if (m_free.empty()) {
            m_slots.emplace_back(std::move(item));
            return GetUsedSize();
        }
        const tHandle handle = m_free.extract(m_free.begin()).value();
        m_slots[handle - 1] = std::move(item);
        return handle;
    }

    // Takes the item out; nothing for a handle without one.
    std::optional<T> Remove(tHandle handle) {
        if (!Get(handle)) return std::nullopt;
        std::optional<T> item = std::exchange(m_slots[handle - 1], std::nullopt);
        m_free.insert(handle);
        while (m_free.erase(GetUsedSize()) != 0) m_slots.pop_back();
        if (m_slots.empty()) m_slots.shrink_to_fit();
        return item;
    }

    // Null for a handle without an item. Valid until the list next changes.
    const T* Get(tHandle handle) const {
        return handle != kNoHandle && handle <= m_slots.size() && m_slots[handle - 1] ? &*m_slots[handle - 1] : nullptr;
    }
    T* Get(tHandle handle) { return const_cast<T*>(std::as_const(*this).Get(handle)); }

    // The lowest handle whose item satisfies the predicate, or kNoHandle.
    template <class Predicate>
    tHandle FindIf(Predicate matches) const {
        const auto found = std::find_if(m_slots.begin(), m_slots.end(),
                                        [&](const std::optional<T>& slot) { return slot && matches(*slot); });
        return found == m_slots.end() ? kNoHandle : static_cast<tHandle>(found - m_slots.begin()) + 1;
    }

    // The highest handle in use.
    tHandle GetUsedSize() const { return static_cast<tHandle>(m_slots.size()); }
    std::size_t GetCount() const { return m_slots.size() - m_free.size(); }

private:
    std::vector<std::optional<T>> m_slots;
    std::set<tHandle> m_free;
};

// An ordered map whose insertions and look-ups answer with a status.
template <class Key, class Value, class Compare = std::less<>>
class TMap : public std::map<Key, Value, Compare> {
public:
    // errors::KeyAlreadyExists leaves the map as it was.
    tErrorID Insert(Key key, Value value) {
        return this->try_emplace(std::move(key), std::move(value)).second ? errors::NoError : errors::KeyAlreadyExists;
    }

    // Null for an absent key.
    template <class K>
    const Value* Lookup(const K& key) const {
        const auto found = this->find(key);
        return found == this->end() ? nullptr : &found->second;
    }

    template <class K>
    tResult<Value> Find(const K& key) const {
        if (const Value* value = Lookup(key)) return *value;
        return errors::UnknownKey;
    }

    // Replaces the value of a key that is present; errors::UnknownKey otherwise.
    tErrorID SetExisting(const Key& key, Value value) {
        const auto found = this->find(key);
        if (found == this->end()) return errors::UnknownKey;
        found->second = std::move(value);
        return errors::NoError;
    }
};

// A list of uncounted pointers with a cursor, which counts from 1 and rests at 0 when it is on no entry.
template <class T>
class tPtrList {
public:
    void PushFront(T* item) {
        m_items.push_back(item);
        if (m_cursor != 0) ++m_cursor;
    }
    // Null when the list is empty.
    T* GetFirst() const { return IsEmpty() ? nullptr : m_items.back(); }
    bool RemoveFirst() { return MoveTo(1) && RemoveCurrent(); }

    bool MoveTo(std::size_t index) {
        if (index == 0 || index > GetCount()) return false;
        m_cursor = index;
        return true;
    }
    std::size_t GetIndex() const { return m_cursor; }
    T* GetCurrent() const { return m_cursor == 0 ? nullptr : m_items[GetCount() - m_cursor]; }

    // The cursor moves to the previous entry, or stays on the first.
    bool RemoveCurrent() {
        if (m_cursor == 0) return false;
        m_items.erase(m_items.end() - static_cast<std::ptrdiff_t>(m_cursor));
        if (m_cursor > 1 || IsEmpty()) --m_cursor;
        return true;
    }

    bool IsEmpty() const { return m_items.empty(); }
    std::size_t GetCount() const { return m_items.size(); }

private:
    std::vector<T*> m_items;  // Last entry first, since the list is used as a stack.
    std::size_t m_cursor = 0;
};

}  // namespace gelvan
