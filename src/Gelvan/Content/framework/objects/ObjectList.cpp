#include "framework/objects/ObjectList.h"

namespace gelvan {

tHandle cObjectList::Add(tInterfacePtr<cListedObject> object) {
    const std::scoped_lock lock(m_mutex);
    return m_objects.Add(std::move(object));
}

tInterfacePtr<cListedObject> cObjectList::Remove(tHandle handle) {
    const std::scoped_lock lock(m_mutex);
    return m_objects.Remove(handle).value_or(nullptr);
}

tInterfacePtr<cListedObject> cObjectList::Find(InterfaceId id) const {
    const std::scoped_lock lock(m_mutex);
    const auto* found = m_objects.Get(m_objects.FindIf([&](const auto& object) { return object->HandlesId(id); }));
    return found ? *found : nullptr;
}

}  // namespace gelvan
