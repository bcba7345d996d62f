#pragma once

#include "framework/objects/ClassRegistry.h"
#include "framework/values/WString.h"

namespace gelvan {

// What belongs to one compile: the instances of the per-context classes, and the folder of its document.
class cContext : public TObject<InterfaceId::Context> {
public:
    explicit cContext(cClassRegistry& registry) : m_registry(registry) {}

    // Keeps the object here or in the registry, as its class's policy says, and answers the instance in force.
    cObject& RegisterInstance(ClassId id, const tInterfacePtr<cObject>& object);
    tErrorID UnregisterInstance(ClassId id);
    cObject* GetInstance(ClassId id);
    bool HasInstance(const cObject* object) const;
    // Releases this context's instances.
    void Close() { m_instances.ReleaseAll(); }

    // The folder against which the compile resolves relative names.
    const cWString& GetCompilePath() const { return m_compilePath; }
    void SetCompilePath(cWString folder) { m_compilePath = std::move(folder); }

private:
    cInstanceMap& InstancesOf(ClassId id);

    cClassRegistry& m_registry;
    cInstanceMap m_instances;
    cWString m_compilePath;
};

}  // namespace gelvan
