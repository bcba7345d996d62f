#pragma once

#include <Quellan/IView.h>

#include <functional>
#include <map>

// Holds references to objects, newest first. A position stays good whatever is added or removed: a walk goes on with
// the newest object that it has not passed yet.
template <class Object>
class TNewestFirstList {
public:
    void Add(TComPtr<Object> object) { m_objects.emplace(ListPosition{++m_added}, std::move(object)); }

    // These two give the references to the caller, who may have to release them outside a lock.
    TComPtr<Object> Remove(const Object* object) {
        const auto found = Find(object);
        return found == m_objects.end() ? nullptr : std::move(m_objects.extract(found).mapped());
    }
    auto RemoveAll() { return std::exchange(m_objects, {}); }

    bool Contains(const Object* object) const { return Find(object) != m_objects.end(); }
    std::size_t Size() const { return m_objects.size(); }

    ListPosition First() const { return PositionOf(m_objects.begin()); }

    // Null at the end.
    TComPtr<Object> Next(ListPosition& position) const {
        auto it = m_objects.lower_bound(position);
        TComPtr<Object> object = it == m_objects.end() ? nullptr : (it++)->second;
        position = PositionOf(it);
        return object;
    }

private:
    using Objects = std::map<ListPosition, TComPtr<Object>, std::greater<>>;
    using Iterator = typename Objects::const_iterator;

    Iterator Find(const Object* object) const {
        auto it = m_objects.begin();
        while (it != m_objects.end() && it->second.Get() != object) ++it;
        return it;
    }

    ListPosition PositionOf(Iterator it) const { return it == m_objects.end() ? ListPosition::End : it->first; }

    Objects m_objects;
    std::uint64_t m_added = 0;
};
