#include "framework/objects/Object.h"

namespace gelvan {

std::int32_t cObject::Release() const {
    // Most objects have one holder, and then no other thread can be counting: that saves the interlocked step.
    const bool last = m_count.load(std::memory_order_acquire) == 1;
    const std::int32_t count = last ? 0 : m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) delete this;
    return count;
}

tResult<tInterfacePtr<cObject>> cObject::QueryInterface(InterfaceId id) {
    if (!Implements(id)) return errors::InterfaceNotFound;
    return tInterfacePtr<cObject>(this);
}

}  // namespace gelvan
