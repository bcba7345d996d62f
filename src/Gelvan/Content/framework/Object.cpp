#include "framework/Object.h"

namespace gelvan {

int32_t cObject::Release() const {
    const int32_t count = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) delete this;
    return count;
}

tResult<tInterfacePtr<cObject>> cObject::QueryInterface(InterfaceId id) {
    if (!Implements(id)) return errors::InterfaceNotFound;
    return tInterfacePtr<cObject>(this);
}

}  // namespace gelvan
