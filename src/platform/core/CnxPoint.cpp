#include <platform/CnxPoint.h>

#include <algorithm>
#include <new>

namespace {

template <class Action>
HRESULT UnlessOutOfMemory(Action action) {
    try {
        action();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// An enumerator that hands out one item per call, however many are asked for. `Cursor` is a copyable position in the
// list that keeps the list alive; its `Next()` gives the following item, or nothing at the end.
template <class Item, const IID& Id, class Cursor>
class TCursorEnumerator final : public TCounted<TEnumerator<Item, Id>> {
public:
    TCursorEnumerator(Cursor first, Cursor current) : m_first(std::move(first)), m_current(std::move(current)) {}

    static HRESULT Create(const Cursor& first, const Cursor& current, TEnumerator<Item, Id>** out) {
        if (!out) return E_POINTER;
        return UnlessOutOfMemory([&] { *out = MakeObject<TCursorEnumerator>(first, current).Detach(); });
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

struct ConnectionCursor {
    TComPtr<CCnxPoint> point;
    DWORD lastCookie = 0;

    std::optional<CONNECTDATA> Next() {
        const auto entry = point->GetSinks().After(lastCookie);
        if (!entry) return std::nullopt;
        lastCookie = entry->cookie;
        return CONNECTDATA{entry->sink, entry->cookie};
    }
};

}  // namespace

void CCnxPoint::Close() {
    m_container = nullptr;
    m_sinks.Clear();
}

HRESULT CCnxPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = m_outgoing;
    return S_OK;
}

HRESULT CCnxPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = TComPtr(m_container).Detach();
    return *out ? S_OK : E_UNEXPECTED;
}

HRESULT CCnxPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    TComPtr<IUnknown> outgoing;
    if (!m_container || Failed(sink->QueryInterface(m_outgoing, outgoing.PutVoid()))) return CONNECT_E_CANNOTCONNECT;
    return UnlessOutOfMemory([&] { *cookie = m_sinks.Add(std::move(outgoing)); });
}

HRESULT CCnxPoint::Unadvise(DWORD cookie) {
    return m_sinks.Remove(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT CCnxPoint::EnumConnections(IEnumConnections** out) {
    using CEnumConnections = TCursorEnumerator<CONNECTDATA, IID_IEnumConnections, ConnectionCursor>;
    return CEnumConnections::Create({this}, {this}, out);
}

struct CCnxPointContainer::Cursor {
    TComPtr<CCnxPointContainer> container;
    std::size_t index = 0;

    std::optional<TComPtr<IConnectionPoint>> Next() {
        if (index == container->m_points.size()) return std::nullopt;
        return container->m_points[index++];
    }
};

CCnxPointContainer::~CCnxPointContainer() {
    for (const auto& point : m_points) point->Close();
}

TComPtr<CCnxPoint> CCnxPointContainer::Open(const IID& outgoing) {
    return m_points.emplace_back(MakeObject<CCnxPoint>(*this, outgoing));
}

HRESULT CCnxPointContainer::EnumConnectionPoints(IEnumConnectionPoints** out) {
    using CEnumConnectionPoints = TCursorEnumerator<TComPtr<IConnectionPoint>, IID_IEnumConnectionPoints, Cursor>;
    return CEnumConnectionPoints::Create({this}, {this}, out);
}

HRESULT CCnxPointContainer::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    const auto point = std::ranges::find_if(m_points, [&](const auto& each) { return each->GetIID() == iid; });
    *out = point == m_points.end() ? nullptr : TComPtr(*point).Detach();
    return *out ? S_OK : CONNECT_E_NOCONNECTION;
}
