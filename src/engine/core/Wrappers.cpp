#include <engine/EngineCollection.h>
#include <engine/Wrappers.h>

namespace engine {
namespace {

template <class Provider>
Provider* OfCurrentEngine(IEngineCollection* engines, Provider* (IEngineCollection::*get)(EngineHandle)) {
    if (!engines) engines = cEngineCollection::Existing();
    Provider* provider = engines ? (engines->*get)(kCurrentEngine) : nullptr;
    if (!provider) Raise(errors::CannotCreateObject);
    return provider;
}

}  // namespace

void WEngineCollection::Check() {
    m_object = cEngineCollection::Instance();
}

WDatabaseProvider::WDatabaseProvider(IEngineCollection* engines)
    : TWrapper(OfCurrentEngine(engines, &IEngineCollection::GetDatabaseProvider)) {}

WObjectProvider::WObjectProvider(IEngineCollection* engines)
    : TWrapper(OfCurrentEngine(engines, &IEngineCollection::GetObjectProvider)) {}

WStdProcedures::WStdProcedures(IEngineCollection* engines)
    : TWrapper(static_cast<IStdProcedures*>(WObjectProvider(engines)->CreateObject(kStdProceduresId))) {}

WEntryPoint::WEntryPoint(IEngineCollection* engines)
    : TWrapper(static_cast<IEntryPoint*>(WObjectProvider(engines)->CreateObject(kEntryPointId))) {}

}  // namespace engine
