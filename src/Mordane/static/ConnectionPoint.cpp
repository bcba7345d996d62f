#include <Mordane/ConnectionPoint.h>
#include <Mordane/Exception.h>

#include "Enumerator.h"

namespace {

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

using CEnumConnections = TCursorEnumerator<CONNECTDATA, IID_IEnumConnections, ConnectionCursor>;

TComPtr<IConnectionPointContainer> ContainerOf(IConnectionPoint& point) {
    TComPtr<IConnectionPointContainer> container;
    point.GetConnectionPointContainer(container.Put());
    return container;
}

// None of the calls here leaves error information, so whatever the thread holds is somebody else's.
void Require(HRESULT result) {
    if (Failed(result)) WmxThrow(result);
}

}  // namespace

TComPtr<CCnxPoint> CCnxPoint::Open(CComBase& owner, const IID& outgoing) {
    auto point = TComPtr<CCnxPoint>::Adopt(new CCnxPoint(owner, outgoing));
    owner.AddConnectionPoint(point);
    return point;
}

void CCnxPoint::Close() {
    m_owner = nullptr;
    m_sinks.Clear();
}

HRESULT CCnxPoint::QueryInterface(const IID& iid, void** out) {
    return QuerySoleInterface<IConnectionPoint>(*this, iid, out);
}

std::uint32_t CCnxPoint::Release() {
    const std::uint32_t left = --m_references;
    if (left == 0) delete this;
    return left;
}

HRESULT CCnxPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = m_outgoing;
    return S_OK;
}

HRESULT CCnxPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = TComPtr(m_owner ? m_owner->CnxPointContainer() : nullptr).Detach();
    return *out ? S_OK : E_UNEXPECTED;
}

HRESULT CCnxPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    TComPtr<IUnknown> outgoing;
    if (!m_owner || Failed(sink->QueryInterface(m_outgoing, outgoing.PutVoid()))) return CONNECT_E_CANNOTCONNECT;
    return Guarded(kId, [&] { *cookie = m_sinks.Add(std::move(outgoing)); });
}

HRESULT CCnxPoint::Unadvise(DWORD cookie) {
    return m_sinks.Remove(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT CCnxPoint::EnumConnections(IEnumConnections** out) {
    return CEnumConnections::Create({this}, {this}, out);
}

CConnection::~CConnection() {
    Unadvise();
}

void CConnection::Attach(const IID& outgoing, IUnknown* source, CComBase* sink) {
    if (!source || !sink) WmxThrow(E_POINTER);
    const TComPtr<IUnknown> listener = sink->GetInterface(IID_IUnknown);
    Detach();
    TComPtr<IConnectionPointContainer> container;
    Require(source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()));
    TComPtr<IConnectionPoint> point;
    Require(container->FindConnectionPoint(outgoing, point.Put()));
    Require(point->Advise(listener.Get(), &m_cookie));
    m_point = std::move(point);
}

void CConnection::Detach() {
    Require(Unadvise());
}

bool CConnection::Detach(IUnknown* source) {
    if (!m_point || !source) return false;
    const auto container = Query<IConnectionPointContainer>(source);
    const bool attached =
        Query<IConnectionPoint>(source) == m_point || (container && container == ContainerOf(*m_point));
    if (attached) Unadvise();
    return attached;
}

HRESULT CConnection::Unadvise() {
    // Unadvising may end the sink, and this object with it.
    const TComPtr<IConnectionPoint> point = std::move(m_point);
    const DWORD cookie = std::exchange(m_cookie, 0);
    const bool ownerAlive = point && ContainerOf(*point);
    return ownerAlive ? point->Unadvise(cookie) : S_OK;
}
