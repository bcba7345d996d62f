#include "framework/objects/Context.h"

namespace gelvan {

cObject& cContext::RegisterInstance(ClassId id, const tInterfacePtr<cObject>& object) {
    if (cClassRegistry::GetClassFlags(id) == InstancePolicy::PerRequest) return *object;
    return InstancesOf(id).Register(id, object);
}

tErrorID cContext::UnregisterInstance(ClassId id) {
    return InstancesOf(id).Unregister(id);
}

cObject* cContext::GetInstance(ClassId id) {
    return InstancesOf(id).Get(id);
}

bool cContext::HasInstance(const cObject* object) const {
    return m_instances.Has(object) || m_registry.Instances().Has(object);
}

cInstanceMap& cContext::InstancesOf(ClassId id) {
    return cClassRegistry::GetClassFlags(id) == InstancePolicy::PerProcess ? m_registry.Instances() : m_instances;
}

}  // namespace gelvan
