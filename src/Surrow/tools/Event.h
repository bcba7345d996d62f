#pragma once

#include <platform/SinkList.h>

#include "tools/Object.h"

namespace Tools {

struct IEvent : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(3), u"IEvent", &IObject::kInfo};

    virtual const IID& GetReceiverId() const = 0;
    // Keeps the receiver until its cookie is disconnected. Raises when it lacks the event's interface.
    virtual DWORD Connect(IObject& receiver) = 0;
    virtual void Disconnect(DWORD cookie) = 0;
};

// Something that an object tells others about. Any thread may connect, disconnect and fire.
class cEvent final : public cObject, public IEvent {
public:
    static constexpr cObjectType kType{"cEvent", &cObject::kType, {&IEvent::kInfo}};
    const cObjectType& GetType() const override { return kType; }

    explicit cEvent(const IID& receiverId) : m_receiverId(receiverId) {}

    const IID& GetReceiverId() const override { return m_receiverId; }
    DWORD Connect(IObject& receiver) override;
    void Disconnect(DWORD cookie) override { m_receivers.Remove(cookie); }
    void DisconnectAll() { m_receivers.Clear(); }

    // Calls the receivers in the order of connection.
    template <class Receiver>
    void Fire(void (Receiver::*operation)()) const {
        m_receivers.ForEach([&](IObject& receiver) { (Cast<Receiver>(receiver).*operation)(); });
    }

    // The same, until one of them answers false.
    template <class Receiver, class... Arguments>
    bool Ask(bool (Receiver::*question)(Arguments...), Arguments... arguments) const {
        return m_receivers.AllOf([&](IObject& receiver) { return (Cast<Receiver>(receiver).*question)(arguments...); });
    }

private:
    IID m_receiverId;
    platform::SinkList<TComPtr<IObject>> m_receivers;
};

}  // namespace Tools
