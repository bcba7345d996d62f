#include "tools/Event.h"

#include "tools/Exception.h"

namespace Tools {

DWORD cEvent::Connect(IObject& receiver) {
    if (!receiver.FindInterface(m_receiverId)) {
        Throw("Cannot connect to event, object does not expose matching interface", E_NOINTERFACE,
              "pSink in cEvent::Connect");
    }
    return m_receivers.Add(&receiver);
}

}  // namespace Tools
