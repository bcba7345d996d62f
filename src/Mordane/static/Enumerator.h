#pragma once

#include <Mordane/ComBase.h>
#include <Mordane/Exception.h>

#include <algorithm>

// An enumerator that hands out one item per call, however many are asked for. `Cursor` is a copyable position in the
// list that keeps the list alive; its `Next()` gives the following item, or nothing at the end.
template <class Item, const IID& Id, class Cursor>
class TCursorEnumerator final : public TImplements<CComBase, TEnumerator<Item, Id>> {
public:
    TCursorEnumerator(Cursor first, Cursor current) : m_first(std::move(first)), m_current(std::move(current)) {}

    static HRESULT Create(const Cursor& first, const Cursor& current, TEnumerator<Item, Id>** out) {
        if (!out) return E_POINTER;
        return Guarded(Id, [&] { *out = MakeObject<TCursorEnumerator>(first, current).Detach(); });
    }

    HRESULT Next(std::span<Item> slots, DWORD* fetched) override {
        std::ranges::fill(slots, Item());
        auto item = slots.empty() ? std::nullopt : m_current.Next();
        if (fetched) *fetched = item ? 1 : 0;
        if (!item) return S_FALSE;
        slots.front() = std::move(*item);
        return slots.size() == 1 ? S_OK : S_FALSE;
    }

    HRESULT Skip(DWORD count) override {
        for (; count > 0; --count) {
            if (!m_current.Next()) return S_FALSE;
        }
        return S_OK;
    }

    HRESULT Reset() override {
        m_current = m_first;
        return S_OK;
    }

    HRESULT Clone(TEnumerator<Item, Id>** out) override { return Create(m_first, m_current, out); }

private:
    Cursor m_first;
    Cursor m_current;
};
