#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <Mordane/ModuleState.h>
#include <platform/ScopeExit.h>

namespace {

std::atomic<int> g_serverLocks = 0;

}  // namespace

CComFactory::CComFactory(const CLSID& clsid, Creator create, std::string_view versionIndependentProgId,
                         std::string_view progId, std::string_view description)
    : m_registration{clsid, versionIndependentProgId, progId, description},
      m_create(create),
      m_next(std::exchange(_WmxGetStaticModuleState()->firstFactory, this)) {}

HRESULT CComFactory::QueryInterface(const IID& iid, void** out) {
    return QuerySoleInterface<IClassFactory>(*this, iid, out);
}

HRESULT CComFactory::CreateInstance(IUnknown* outer, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CComBase* object = nullptr;
    if (const HRESULT result = Guarded(kId, [&] { object = m_create(); }); Failed(result)) {
        g_Log.Empty();
        return result;
    }
    if (!object) return E_OUTOFMEMORY;
    const platform::ScopeExit dropCreationReference([&] { object->InternalRelease(); });

    if (outer && !object->InnerUnknown()) return CLASS_E_NOAGGREGATION;
    object->m_outer = outer;
    if (const HRESULT result = Guarded(kId, [&] { return object->FinalConstruct(); }); Failed(result)) return result;
    return outer ? object->InnerUnknown()->QueryInterface(IID_IUnknown, out) : object->InternalQueryInterface(iid, out);
}

HRESULT CComFactory::LockServer(bool lock) {
    g_serverLocks += lock ? 1 : -1;
    return S_OK;
}

HRESULT CComFactory::RegisterServer() const {
    return platform::RegisterClass(m_registration, WmxThisModule()->Path());
}

HRESULT CComFactory::UnregisterServer() const {
    return platform::UnregisterClass(m_registration);
}

bool CComFactory::IsServerLocked() {
    return g_serverLocks > 0;
}
