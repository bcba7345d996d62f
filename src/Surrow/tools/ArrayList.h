#pragma once

#include "tools/Collections.h"

namespace Tools {

// The operations of a list and of its ranges, written once over `Items` and `Splice`.
class cListBase : public cObject, public IArrayList {
public:
    TComPtr<IEnumerator> GetEnumerator() override;
    int Count() const override { return static_cast<int>(Items().size()); }
    ObjectPtr Item(int idx) const override;
    void Add(ObjectPtr item) override { Splice(Count(), 0, {&item, 1}); }
    void Insert(int idx, ObjectPtr item) override;
    void RemoveAt(int idx) override;
    int IndexOf(IObject* item, int start, int count) const override;
    int LastIndexOf(IObject* item, int start, int count) const override;
    void AddRange(ICollection* collection) override;
    void InsertRange(int start, ICollection* collection) override;
    void SetRange(int start, ICollection* collection) override;
    void RemoveRange(int start, int count) override;
    void Reverse(int start, int count) override;
    void Sort(IComparer* comparer) override;
    TComPtr<IArrayList> GetRange(int start, int count) override;

    using ItemSpan = std::span<const ObjectPtr>;
    virtual ItemSpan Items() const = 0;
    // Replaces `count` items from `start` on.
    virtual void Splice(int start, int count, ItemSpan items) = 0;
    // Moves on with every change.
    virtual unsigned Version() const = 0;

protected:
    void Require(bool holds, std::string_view argument, std::string_view operation) const;

private:
    ItemSpan CheckedRange(int start, int count, std::string_view operation) const;
    std::vector<ObjectPtr> ItemsOf(ICollection* collection, std::string_view operation) const;
};

class cArrayList final : public cListBase {
public:
    static constexpr cObjectType kType{"cArrayList", &cObject::kType, {&IArrayList::kInfo}};
    const cObjectType& GetType() const override { return kType; }

    explicit cArrayList(int capacity = 16);

    int Capacity() const override { return m_capacity; }
    void Capacity(int capacity) override;

    ItemSpan Items() const override { return m_items; }
    void Splice(int start, int count, ItemSpan items) override;
    unsigned Version() const override { return m_version; }

private:
    std::vector<ObjectPtr> m_items;
    int m_capacity;
    unsigned m_version = 0;
};

}  // namespace Tools
