// Connection points: where the sinks of an object's outgoing interfaces sign on.
#pragma once

#include <platform/Interfaces.h>
#include <platform/SinkList.h>

// The sinks of one outgoing interface. Clients may hold the point longer than its owner lives; it is then closed, and
// has neither sinks nor a container.
class CORVATH_API CCnxPoint final : public TCounted<IConnectionPoint> {
public:
    using Sinks = platform::SinkList<TComPtr<IUnknown>>;

    CCnxPoint(IConnectionPointContainer& container, const IID& outgoing)
        : m_container(&container), m_outgoing(outgoing) {}
    void Close();

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** out) override;

    const IID& GetIID() const { return m_outgoing; }
    // Each is held by its outgoing interface.
    const Sinks& GetSinks() const { return m_sinks; }

private:
    IConnectionPointContainer* m_container;
    IID m_outgoing;
    Sinks m_sinks;
};

// The points of one object, which supplies IUnknown. They are closed when it goes.
class CORVATH_API CCnxPointContainer : public IConnectionPointContainer, platform::NonCopyable {
public:
    TComPtr<CCnxPoint> Open(const IID& outgoing);

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override;

protected:
    CCnxPointContainer() = default;
    ~CCnxPointContainer();

private:
    struct Cursor;

    std::vector<TComPtr<CCnxPoint>> m_points;
};
