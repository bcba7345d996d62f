#pragma once

#include <engine/List.h>
#include <engine/Providers.h>

#include <pthread.h>

#include <memory>
#include <mutex>

namespace engine {

// The client's own engine collection. Every library that links the client has its own singleton, which lives from
// the first `Instance` until its last engine is deleted.
class cEngineCollection final : public IEngineCollection {
public:
    static IEngineCollection* Instance();
    // The singleton if there is one; makes none.
    static IEngineCollection* Existing();
    // Makes another collection, the player's, the singleton; null forgets it again. It is not owned.
    static void SetInstance(IEngineCollection* collection);

    EngineHandle CreateEngine(IDatabaseProvider** database, IObjectProvider** objects) override;
    void DeleteEngine(EngineHandle handle) override;
    void CheckEngine(EngineHandle handle) override;
    EngineHandle GetEngine(IDatabaseProvider* database, IObjectProvider* objects) override;
    IDatabaseProvider* GetDatabaseProvider(EngineHandle handle) override;
    IObjectProvider* GetObjectProvider(EngineHandle handle) override;
    std::uint32_t GetLocalStorage() override { return m_currentEngine; }

private:
    struct tEngine {
        std::unique_ptr<IDatabaseProvider> database;
        std::unique_ptr<IObjectProvider> objects;  // after the database, which it needs to the end
    };

    cEngineCollection();
    ~cEngineCollection() override;

    EngineHandle Resolve(EngineHandle handle) const;
    void DestroyIfEmpty();

    std::mutex m_mutex;
    TList<tEngine> m_engines;
    pthread_key_t m_currentEngine{};
};

// Creates an engine and makes it the calling thread's.
void InitTandrelle();
// Deletes the calling thread's engine.
void ExitTandrelle();

}  // namespace engine
