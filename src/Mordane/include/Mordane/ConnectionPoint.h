// Events between objects: the source has a `TCnxPoint` member for each outgoing interface, the sink a `CConnection`.
#pragma once

#include <Mordane/ComBase.h>
#include <platform/CnxPoint.h>

// A member of the object that fires, which also calls `EnableConnectionPoints`:
//
//     TCnxPoint<IRedrawSink> m_redraw{*this};
//     m_redraw.Fire([](IRedrawSink& sink) { sink.OnRedraw(); });
template <class Sink>
class TCnxPoint : platform::NonCopyable {
public:
    explicit TCnxPoint(CComBase& owner, const IID& outgoing = Sink::kId)
        : m_point(owner.OpenConnectionPoint(outgoing)) {}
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
