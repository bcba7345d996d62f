// The interfaces of collections of objects.
#pragma once

#include "tools/Object.h"

namespace Tools {

using ObjectPtr = TComPtr<IObject>;

// Starts before the first item.
struct IEnumerator : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(10), u"IEnumerator", &IObject::kInfo};

    virtual bool MoveNext() = 0;
    virtual ObjectPtr GetCurrent() const = 0;
    // Always raises.
    virtual void SetCurrent(ObjectPtr item) = 0;
    virtual void Reset() = 0;
};

struct IDictionaryEnumerator : IEnumerator {
    static constexpr IInterfaceInfo kInfo{LocalId(16), u"IDictionaryEnumerator", &IEnumerator::kInfo};
};

struct IEnumerable : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(11), u"IEnumerable", &IObject::kInfo};

    virtual TComPtr<IEnumerator> GetEnumerator() = 0;
};

struct ICollection : IEnumerable {
    static constexpr IInterfaceInfo kInfo{LocalId(12), u"ICollection", &IEnumerable::kInfo};

    virtual int Count() const = 0;
};

struct IComparable : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(17), u"IComparable", &IObject::kInfo};
};

struct IComparer : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(13), u"IComparer", &IObject::kInfo};

    virtual int Compare(IObject* a, IObject* b) = 0;
};

// A position or count that is out of range raises the argument exception.
struct IList : ICollection {
    static constexpr IInterfaceInfo kInfo{LocalId(14), u"IList", &ICollection::kInfo};

    virtual ObjectPtr Item(int idx) const = 0;
    virtual void Add(ObjectPtr item) = 0;
    virtual void Insert(int idx, ObjectPtr item) = 0;
    virtual void RemoveAt(int idx) = 0;
};

struct IArrayList : IList {
    static constexpr IInterfaceInfo kInfo{LocalId(15), u"IArrayList", &IList::kInfo};

    virtual int Capacity() const = 0;
    virtual void Capacity(int capacity) = 0;

    // Both look among `count` items from `start` on, and give -1 for an item that is not there.
    virtual int IndexOf(IObject* item, int start, int count) const = 0;
    virtual int LastIndexOf(IObject* item, int start, int count) const = 0;

    virtual void AddRange(ICollection* collection) = 0;
    virtual void InsertRange(int start, ICollection* collection) = 0;
    virtual void SetRange(int start, ICollection* collection) = 0;
    virtual void RemoveRange(int start, int count) = 0;
    virtual void Reverse(int start, int count) = 0;
    // Always raises.
    virtual void Sort(IComparer* comparer) = 0;

    // A list that works on a part of this one. It raises once this one has been changed by other means.
    virtual TComPtr<IArrayList> GetRange(int start, int count) = 0;
};

}  // namespace Tools
