#include "tools/ArrayList.h"

#include <platform/Text.h>

#include <algorithm>

#include "tools/Exception.h"

namespace Tools {
namespace {

class cArrayListRange final : public cListBase {
public:
    static constexpr cObjectType kType{"cArrayListRange", &cObject::kType, {&IArrayList::kInfo}};
    const cObjectType& GetType() const override { return kType; }

    cArrayListRange(cListBase& base, int start, int count)
        : m_base(&base), m_start(start), m_count(count), m_baseVersion(base.Version()) {}

    int Capacity() const override { return Base().Capacity(); }
    void Capacity(int capacity) override { Require(capacity >= Count(), "capacity", "Capacity"); }

    ItemSpan Items() const override { return Base().Items().subspan(m_start, m_count); }
    unsigned Version() const override { return Base().Version(); }

    void Splice(int start, int count, ItemSpan items) override {
        Base().Splice(m_start + start, count, items);
        m_count += static_cast<int>(items.size()) - count;
        m_baseVersion = m_base->Version();
    }

private:
    cListBase& Base() const {
        if (m_base->Version() != m_baseVersion) Throw("List range error : base list modified while using range");
        return *m_base;
    }

    TComPtr<cListBase> m_base;
    int m_start;
    int m_count;
    unsigned m_baseVersion;
};

class cEmptyEnumerator : public cObject, public IEnumerator {
public:
    static constexpr cObjectType kType{"cEmptyEnumerator", &cObject::kType, {&IEnumerator::kInfo}};
    const cObjectType& GetType() const override { return kType; }

    bool MoveNext() override { return false; }
    ObjectPtr GetCurrent() const override { ThrowInvalidOperation("the enumerator stands on no item"); }
    void SetCurrent(ObjectPtr) override { Throw("Enumerator cannot be used to modify collection"); }
    void Reset() override {}
};

class cListEnumerator final : public cEmptyEnumerator {
public:
    static constexpr cObjectType kType{"cListEnumerator", &cEmptyEnumerator::kType};
    const cObjectType& GetType() const override { return kType; }

    explicit cListEnumerator(IList& list) : m_list(&list) {}

    bool MoveNext() override {
        m_index = std::min(m_index + 1, m_list->Count());
        return m_index < m_list->Count();
    }
    ObjectPtr GetCurrent() const override { return m_list->Item(m_index); }
    void Reset() override { m_index = -1; }

private:
    TComPtr<IList> m_list;
    int m_index = -1;
};

}  // namespace

TComPtr<IEnumerator> cListBase::GetEnumerator() {
    if (Count() == 0) return MakeObject<cEmptyEnumerator>();
    return MakeObject<cListEnumerator>(*this);
}

ObjectPtr cListBase::Item(int idx) const {
    Require(idx >= 0 && idx < Count(), "idx", "Item");
    return Items()[idx];
}

void cListBase::Insert(int idx, ObjectPtr item) {
    Require(idx >= 0 && idx <= Count(), "idx", "Insert");
    Splice(idx, 0, {&item, 1});
}

void cListBase::RemoveAt(int idx) {
    Require(idx >= 0 && idx < Count(), "idx", "RemoveAt");
    Splice(idx, 1, {});
}

int cListBase::IndexOf(IObject* item, int start, int count) const {
    const ItemSpan range = CheckedRange(start, count, "IndexOf");
    const auto found = std::ranges::find(range, item, &ObjectPtr::Get);
    return found == range.end() ? -1 : start + static_cast<int>(found - range.begin());
}

int cListBase::LastIndexOf(IObject* item, int start, int count) const {
    const ItemSpan range = CheckedRange(start, count, "LastIndexOf");
    const auto found = std::ranges::find(range.rbegin(), range.rend(), item, &ObjectPtr::Get);
    return found == range.rend() ? -1 : start + static_cast<int>(range.rend() - found) - 1;
}

void cListBase::AddRange(ICollection* collection) {
    Splice(Count(), 0, ItemsOf(collection, "AddRange"));
}

void cListBase::InsertRange(int start, ICollection* collection) {
    CheckedRange(start, 0, "InsertRange");
    Splice(start, 0, ItemsOf(collection, "InsertRange"));
}

void cListBase::SetRange(int start, ICollection* collection) {
    const std::vector<ObjectPtr> items = ItemsOf(collection, "SetRange");
    const int count = static_cast<int>(items.size());
    CheckedRange(start, count, "SetRange");
    Splice(start, count, items);
}

void cListBase::RemoveRange(int start, int count) {
    CheckedRange(start, count, "RemoveRange");
    Splice(start, count, {});
}

void cListBase::Reverse(int start, int count) {
    const ItemSpan range = CheckedRange(start, count, "Reverse");
    Splice(start, count, std::vector(range.rbegin(), range.rend()));
}

void cListBase::Sort(IComparer*) {
    Throw("cArrayList::Sort is not implemented", E_NOTIMPL);
}

TComPtr<IArrayList> cListBase::GetRange(int start, int count) {
    CheckedRange(start, count, "GetRange");
    return MakeObject<cArrayListRange>(*this, start, count);
}

void cListBase::Require(bool holds, std::string_view argument, std::string_view operation) const {
    if (!holds) ThrowArgument(argument, platform::Concat(GetType().name, "::", operation));
}

cListBase::ItemSpan cListBase::CheckedRange(int start, int count, std::string_view operation) const {
    Require(start >= 0 && start <= Count(), "start", operation);
    Require(count >= 0 && count <= Count() - start, "count", operation);
    return Items().subspan(start, count);
}

std::vector<ObjectPtr> cListBase::ItemsOf(ICollection* collection, std::string_view operation) const {
    Require(collection != nullptr, "pCollection", operation);
    std::vector<ObjectPtr> items;
    for (const auto walk = collection->GetEnumerator(); walk->MoveNext();) items.push_back(walk->GetCurrent());
    return items;
}

cArrayList::cArrayList(int capacity) : m_capacity(capacity) {
    Require(capacity >= 1, "capacity", "cArrayList");
}

void cArrayList::Capacity(int capacity) {
    Require(capacity >= Count(), "capacity", "Capacity");
    m_capacity = std::max(capacity, 1);
}

void cArrayList::Splice(int start, int count, ItemSpan items) {
    while (m_capacity < Count() - count + std::ssize(items)) m_capacity *= 2;
    // First, so that a failure changes nothing.
    m_items.reserve(m_capacity);
    const auto position = m_items.erase(m_items.begin() + start, m_items.begin() + start + count);
    m_items.insert(position, items.begin(), items.end());
    ++m_version;
}

}  // namespace Tools
