// Events between objects: the source has a `TCnxPoint` member for each outgoing interface, the sink a `CConnection`.
#pragma once

#include <Mordane/ComBase.h>
#include <platform/SinkList.h>

// The sinks of one outgoing interface. Clients may hold the point longer than its owner lives; it is then closed, and
// has neither sinks nor a container.
class CCnxPoint final : public IConnectionPoint, platform::NonCopyable {
public:
    using Sinks = platform::SinkList<TComPtr<IUnknown>>;

    // Makes a point and lists it in the owner's container.
    static TComPtr<CCnxPoint> Open(CComBase& owner, const IID& outgoing);
    void Close();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** out) override;

    const IID& GetIID() const { return m_outgoing; }
    // Each is held by its outgoing interface.
    const Sinks& GetSinks() const { return m_sinks; }

private:
    CCnxPoint(CComBase& owner, const IID& outgoing) : m_owner(&owner), m_outgoing(outgoing) {}
    ~CCnxPoint() = default;

    std::atomic<std::uint32_t> m_references = 1;
    CComBase* m_owner;
    IID m_outgoing;
    Sinks m_sinks;
};

// A member of the object that fires, which also calls `EnableConnectionPoints`:
//
//     TCnxPoint<IRedrawSink> m_redraw{*this};
//     m_redraw.Fire([](IRedrawSink& sink) { sink.OnRedraw(); });
template <class Sink>
class TCnxPoint : platform::NonCopyable {
public:
    explicit TCnxPoint(CComBase& owner, const IID& outgoing = Sink::kId) : m_point(CCnxPoint::Open(owner, outgoing)) {}
    ~TCnxPoint() { m_point->Close(); }

    // Calls the sinks in the order they were advised. They may advise and unadvise meanwhile.
    template <class Call>
    void Fire(Call call) const {
        const TComPtr<CCnxPoint> point = m_point;  // a sink may destroy the owner
        point->GetSinks().ForEach([&](IUnknown& sink) { call(static_cast<Sink&>(sink)); });
    }

    IConnectionPoint* Get() const { return m_point.Get(); }

private:
    TComPtr<CCnxPoint> m_point;
};

// A member of the sink object. The point holds a reference to the sink until one of the two lets go.
class CConnection : platform::NonCopyable {
public:
    CConnection() = default;
    ~CConnection();

    // Detaches first. Raises when the source has no such point or the sink lacks the interface.
    void Attach(const IID& outgoing, IUnknown* source, CComBase* sink);
    void Detach();
    // Detaches when `source` is the attached point or its owner, and says whether it was.
    bool Detach(IUnknown* source);

    bool IsAttached() const { return static_cast<bool>(m_point); }

private:
    HRESULT Unadvise();

    TComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
};
