#include "framework/objects/ClassRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace gelvan {
namespace {

using tClassMap = std::unordered_map<ClassId, const tClassInfo*>;

const tClassMap& ClassMap() {
    static const tClassMap classes = [] {
        tClassMap map;
        for (const tClassInfo& info : ClassTable()) map.emplace(info.id, &info);
        return map;
    }();
    return classes;
}

}  // namespace

cObject& cInstanceMap::Register(ClassId id, const tInterfacePtr<cObject>& object) {
    const std::scoped_lock lock(m_mutex);
    const auto found = std::ranges::find(m_entries, id, &tEntry::id);
    return found != m_entries.end() ? *found->object : *m_entries.emplace_back(tEntry{id, object}).object;
}

tErrorID cInstanceMap::Unregister(ClassId id) {
    tInterfacePtr<cObject> releasedAfterUnlocking;
    const std::scoped_lock lock(m_mutex);
    const auto found = std::ranges::find(m_entries, id, &tEntry::id);
    if (found == m_entries.end()) return errors::ObjectNotRegistered;
    releasedAfterUnlocking = std::move(found->object);
    m_entries.erase(found);
    ++s_removals;
    return errors::NoError;
}

cObject* cInstanceMap::Get(ClassId id) const {
    const std::scoped_lock lock(m_mutex);
    const auto found = std::ranges::find(m_entries, id, &tEntry::id);
    return found != m_entries.end() ? found->object.Get() : nullptr;
}

bool cInstanceMap::Has(const cObject* object) const {
    const std::scoped_lock lock(m_mutex);
    return std::ranges::any_of(m_entries, [&](const tEntry& entry) { return entry.object.Get() == object; });
}

void cInstanceMap::ReleaseAll() {
    for (;;) {
        tInterfacePtr<cObject> releasedAfterUnlocking;
        const std::scoped_lock lock(m_mutex);
        if (m_entries.empty()) return;
        releasedAfterUnlocking = std::move(m_entries.back().object);
        m_entries.pop_back();
        ++s_removals;
    }
}

const tClassInfo* cClassRegistry::FindClassInfo(ClassId id) {
    const auto found = ClassMap().find(id);
    return found != ClassMap().end() ? found->second : nullptr;
}

tCreateFunction cClassRegistry::GetCreateFunction(ClassId id) {
    const tClassInfo* info = FindClassInfo(id);
    return info ? info->create : nullptr;
}

InstancePolicy cClassRegistry::GetClassFlags(ClassId id) {
    const tClassInfo* info = FindClassInfo(id);
    return info ? info->policy : InstancePolicy::PerRequest;
}

tErrorID cClassRegistry::BuildClassMap() {
    return ClassMap().size() == ClassTable().size() ? errors::NoError : errors::KeyAlreadyExists;
}

}  // namespace gelvan
