#include <platform/Module.h>
#include <platform/Transfer.h>

#include "URLBuffer.h"
#include "tools/ComObject.h"
#include "tools/Exception.h"

using Tools::cComClass;

extern "C" {

CORVATH_API bool DllMain(HINSTANCE, platform::ModuleEvent event) {
    return Succeeded(Tools::Guarded([event] {
        if (event == platform::ModuleEvent::Attach) {
            platform::PrepareTransfers();
        } else {
            Tools::cURLBuffer::AbandonAll();
        }
        return S_OK;
    }));
}

CORVATH_API HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
    return Tools::Guarded([&] { return cComClass::GetClassObject(clsid, iid, out); });
}

CORVATH_API HRESULT DllCanUnloadNow() {
    return cComClass::CanUnloadNow() ? S_OK : S_FALSE;
}

CORVATH_API HRESULT DllRegisterServer() {
    return Tools::Guarded([] {
        cComClass::RegisterAll();
        return S_OK;
    });
}

CORVATH_API HRESULT DllUnregisterServer() {
    return Tools::Guarded([] {
        cComClass::UnregisterAll();
        return S_OK;
    });
}

}  // extern "C"
