#include "tools/ComObject.h"

#include <platform/Module.h>

#include "tools/Exception.h"
#include "tools/RegKey.h"

namespace Tools {
namespace {

constinit const cComClass* g_newestClass = nullptr;
std::atomic<int> g_serverLocks = 0;

class cClassFactory final : public TCounted<IClassFactory> {
public:
    explicit cClassFactory(const cObjectType& type) : m_type(type) {}

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return Guarded([&] { return Cast<IComObject>(*m_type.create()).GetUnknown().QueryInterface(iid, out); });
    }

    HRESULT LockServer(bool lock) override {
        g_serverLocks += lock ? 1 : -1;
        return S_OK;
    }

private:
    const cObjectType& m_type;
};

}  // namespace

cComClass::cComClass(const cObjectType& type, std::string_view versionIndependentProgId, std::string_view progId,
                     std::string_view description)
    : m_type(type),
      m_registration{type.id.value(), versionIndependentProgId, progId, description},
      m_next(std::exchange(g_newestClass, this)) {}

HRESULT cComClass::GetClassObject(const CLSID& clsid, const IID& iid, void** out) {
    if (!out) ThrowComError(E_POINTER, "E_POINTER");
    *out = nullptr;
    for (const cComClass* each = g_newestClass; each; each = each->m_next) {
        if (each->m_type.id == clsid) return MakeObject<cClassFactory>(each->m_type)->QueryInterface(iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

bool cComClass::CanUnloadNow() {
    return cObject::LiveObjects() == 0 && g_serverLocks == 0;
}

void cComClass::RegisterAll() {
    const HINSTANCE module = platform::ModuleAt(&g_newestClass);
    if (!module) Throw("Cannot retrive module filename");
    for (const cComClass* each = g_newestClass; each; each = each->m_next) {
        CheckRegistry(platform::RegisterClass(each->m_registration, module->Path()));
    }
}

void cComClass::UnregisterAll() {
    for (const cComClass* each = g_newestClass; each; each = each->m_next) {
        CheckRegistry(platform::UnregisterClass(each->m_registration));
    }
}

}  // namespace Tools
