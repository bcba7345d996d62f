#include <Mordane/ConnectionPoint.h>
#include <Mordane/Exception.h>

namespace {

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
