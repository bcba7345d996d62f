#pragma once

#include <engine/EntryPoint.h>
#include <engine/Error.h>
#include <engine/Providers.h>
#include <engine/StdProcedures.h>

// Short-hands for the objects of the calling thread's current engine: `WObjectProvider()->CreateObject(id)`.
// They own nothing, and raise error 6 on a thread without an engine. A component library passes the collection that
// its "Init" was given; null stands for the client's singleton.

namespace engine {

template <class Interface>
class TWrapper {
public:
    Interface* operator->() const { return m_object; }
    Interface* Instance() const { return m_object; }

protected:
    explicit TWrapper(Interface* object) : m_object(object) {}

    Interface* m_object;
};

class WEngineCollection : public TWrapper<IEngineCollection> {
public:
    WEngineCollection() : TWrapper(nullptr) { Check(); }
    // Takes the present singleton.
    void Check();
};

class WDatabaseProvider : public TWrapper<IDatabaseProvider> {
public:
    explicit WDatabaseProvider(IEngineCollection* engines = nullptr);
};

class WObjectProvider : public TWrapper<IObjectProvider> {
public:
    explicit WObjectProvider(IEngineCollection* engines = nullptr);
};

class WStdProcedures : public TWrapper<IStdProcedures> {
public:
    explicit WStdProcedures(IEngineCollection* engines = nullptr);
};

class WEntryPoint : public TWrapper<IEntryPoint> {
public:
    explicit WEntryPoint(IEngineCollection* engines = nullptr);
};

}  // namespace engine
