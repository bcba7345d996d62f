// The module object and the exports share this file, so that the linker takes both or neither.
#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <Mordane/WmxApp.h>
#include <platform/ErrorInfo.h>

namespace {

HRESULT ForEachFactory(HRESULT (CComFactory::*operation)() const) {
    for (const CComFactory* factory = _WmxGetStaticModuleState()->firstFactory; factory; factory = factory->Next()) {
        const HRESULT result = Guarded(IID_IClassFactory, [&] { return (factory->*operation)(); });
        if (Failed(result)) return result;
    }
    return S_OK;
}

}  // namespace

CWmxApp::CWmxApp() {
    _WmxGetStaticModuleState()->app = this;
}

HRESULT CWmxApp::InitInstance() {
    // The library works without a log.
    if (Failed(g_Log.Create())) platform::TakeErrorInfo();
    return WmxInitModuleInstance(m_instance);
}

void CWmxApp::ExitInstance() {
    WmxUninitModuleInstance();
    g_Log.Destroy();
}

extern "C" {

CORVATH_API bool DllMain(HINSTANCE module, platform::ModuleEvent event) {
    CWmxApp& app = *_WmxGetStaticModuleState()->app;
    app.m_instance = module;
    if (event == platform::ModuleEvent::Attach) {
        return Guarded(IID_IUnknown, [&] { return app.InitInstance(); }) == S_OK;
    }
    try {
        app.ExitInstance();
    } catch (...) {
        // Nobody is left to hear of it but the log.
        WmxLogExHelper(WmxCurrentException(), __LINE__, __FILE_NAME__, "ExitInstance failed");
    }
    return true;
}

CORVATH_API HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!InterfaceAnswers<IClassFactory>(iid)) return E_NOINTERFACE;
    for (CComFactory* factory = _WmxGetStaticModuleState()->firstFactory; factory; factory = factory->Next()) {
        if (factory->ClassId() == clsid) return factory->QueryInterface(iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

CORVATH_API HRESULT DllCanUnloadNow() {
    return CComBase::ActiveComponents() != 0 || CComFactory::IsServerLocked() ? S_FALSE : S_OK;
}

CORVATH_API HRESULT DllRegisterServer() {
    return ForEachFactory(&CComFactory::RegisterServer);
}

CORVATH_API HRESULT DllUnregisterServer() {
    return ForEachFactory(&CComFactory::UnregisterServer);
}

}  // extern "C"
