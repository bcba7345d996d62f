#pragma once

#include <engine/Mutex.h>
#include <platform/Module.h>

#include <map>
#include <string>

#include "core/DatabaseProvider.h"

namespace engine {

// Makes the objects of one engine from the libraries that its database names. It owns neither the database nor the
// collection, which both outlive it.
class cObjectProvider final : public IObjectProvider {
public:
    cObjectProvider(IEngineCollection& engines, cDatabaseProvider& database);

    using IObjectProvider::CreateObject;
    IEngineObject* CreateObject(ObjectId id, std::uint16_t value, IConstructionFile* file) override;
    IEngineObject* ReleaseObject(ObjectId id) override;
    IEngineObject* ReleaseObject(IEngineObject* object) override;

private:
    // Null when the component is not installed, or its library does not deliver.
    IEngineObject* TryCreate(ObjectId id, std::uint16_t value, IConstructionFile* file);
    IEngineObject* BuiltInObject(ObjectId id);
    IEngineObject* CreateInLibrary(const tComponent& component, std::uint16_t value, IConstructionFile* file);
    void Install(ObjectId id);

    IEngineCollection& m_engines;
    cDatabaseProvider& m_database;
    cMutex m_mutex;  // recursive, because a component may create others while it is created
    std::map<std::string, HINSTANCE> m_libraries;  // by path in upper case; null after a failed load
};

}  // namespace engine
