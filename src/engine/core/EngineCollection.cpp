#include <engine/EngineCollection.h>
#include <engine/Wrappers.h>
#include <platform/ScopeExit.h>

#include <atomic>
#include <system_error>

#include "core/ObjectProvider.h"
#include "updater/Placement.h"
#include "updater/UpdateRecord.h"

namespace engine {
namespace {

// Engines are created and deleted by one thread, but any thread may look for its current one.
std::atomic<IEngineCollection*> g_instance;

}  // namespace

IEngineCollection* cEngineCollection::Instance() {
    if (!g_instance) g_instance = new cEngineCollection;
    return g_instance;
}

IEngineCollection* cEngineCollection::Existing() {
    return g_instance;
}

void cEngineCollection::SetInstance(IEngineCollection* collection) {
    g_instance = collection;
}

cEngineCollection::cEngineCollection() {
    RecoverUpdateOnStart();
    RemovePendingFiles();
    if (const int error = pthread_key_create(&m_currentEngine, nullptr)) {
        throw std::system_error(error, std::generic_category(), "No thread-local slot for the current engine");
    }
}

cEngineCollection::~cEngineCollection() {
    pthread_key_delete(m_currentEngine);
    if (g_instance == this) g_instance = nullptr;
}

EngineHandle cEngineCollection::CreateEngine(IDatabaseProvider** database, IObjectProvider** objects) {
    auto newDatabase = std::make_unique<cDatabaseProvider>();
    auto newObjects = std::make_unique<cObjectProvider>(*this, *newDatabase);
    if (database) *database = newDatabase.get();
    if (objects) *objects = newObjects.get();

    const std::scoped_lock lock(m_mutex);
    const EngineHandle handle = m_engines.Add({std::move(newDatabase), std::move(newObjects)});
    CheckEngine(handle);
    return handle;
}

void cEngineCollection::DeleteEngine(EngineHandle handle) {
    const platform::ScopeExit lastOne([this] { DestroyIfEmpty(); });
    std::unique_lock lock(m_mutex);
    const std::optional<tEngine> engine = m_engines.Remove(Resolve(handle));
    lock.unlock();
    if (!engine) return;
    engine->database->UnregisterObject(kObjectProviderId);
    engine->database->UnregisterObject(kDatabaseProviderId);
}

void cEngineCollection::CheckEngine(EngineHandle handle) {
    pthread_setspecific(m_currentEngine, reinterpret_cast<void*>(std::uintptr_t{handle}));
}

EngineHandle cEngineCollection::GetEngine(IDatabaseProvider* database, IObjectProvider* objects) {
    if (!database && !objects) return Resolve(kCurrentEngine);
    const std::scoped_lock lock(m_mutex);
    return m_engines.Find(
        [&](const tEngine& engine) { return engine.database.get() == database && engine.objects.get() == objects; });
}

IDatabaseProvider* cEngineCollection::GetDatabaseProvider(EngineHandle handle) {
    const std::scoped_lock lock(m_mutex);
    const tEngine* engine = m_engines.Get(Resolve(handle));
    return engine ? engine->database.get() : nullptr;
}

IObjectProvider* cEngineCollection::GetObjectProvider(EngineHandle handle) {
    const std::scoped_lock lock(m_mutex);
    const tEngine* engine = m_engines.Get(Resolve(handle));
    return engine ? engine->objects.get() : nullptr;
}

EngineHandle cEngineCollection::Resolve(EngineHandle handle) const {
    if (handle != kCurrentEngine) return handle;
    return static_cast<EngineHandle>(reinterpret_cast<std::uintptr_t>(pthread_getspecific(m_currentEngine)));
}

void cEngineCollection::DestroyIfEmpty() {
    if (m_engines.Empty()) delete this;
}

void InitTandrelle() {
    WEngineCollection()->CreateEngine(nullptr, nullptr);
}

void ExitTandrelle() {
    WEngineCollection()->DeleteEngine(kCurrentEngine);
}

}  // namespace engine
