#include <platform/Components.h>
#include <platform/Module.h>
#include <platform/Registry.h>

namespace platform {
namespace {

constexpr std::string_view kInProcessServer = "InprocServer32";

RegistryKey ClassKey(const CLSID& clsid) {
    return RegistryKey(HKEY_CLASSES_ROOT, "CLSID") / ToText(clsid);
}

RegistryKey ProgIdKey(std::string_view progId) {
    return RegistryKey(HKEY_CLASSES_ROOT, progId);
}

}  // namespace

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const auto library = (ClassKey(clsid) / kInProcessServer).String();
    if (!library) return REGDB_E_CLASSNOTREG;

    HINSTANCE module = nullptr;
    if (const HRESULT result = LoadModule(*library, module); Failed(result)) return result;
    auto* getClassObject = module->Find<DllGetClassObjectFunction>("DllGetClassObject");
    if (!getClassObject) return ToResult(SystemError::ProcedureNotFound);

    TComPtr<IClassFactory> factory;
    if (const HRESULT result = getClassObject(clsid, IID_IClassFactory, factory.PutVoid()); Failed(result)) {
        return result;
    }
    return factory->CreateInstance(outer, iid, out);
}

std::optional<CLSID> ClassIdFromProgId(std::string_view progId) {
    return ParseGuid((ProgIdKey(progId) / "CLSID").String().value_or(""));
}

HRESULT RegisterClass(const ClassRegistration& entry, std::string_view libraryPath) {
    const std::string id = ToText(entry.clsid);
    const RegistryKey classKey = ClassKey(entry.clsid);
    const RegistryKey nameKey = ProgIdKey(entry.versionIndependentProgId);
    const RegistryKey versionKey = ProgIdKey(entry.progId);
    const bool named = !entry.versionIndependentProgId.empty();
    const bool versioned = !entry.progId.empty();
    const struct {
        bool applies;
        RegistryKey key;
        std::string_view text;
    } rows[] = {
        {true, classKey, entry.description},
        {true, classKey / kInProcessServer, libraryPath},
        {versioned, classKey / "ProgID", entry.progId},
        {named, classKey / "VersionIndependentProgID", entry.versionIndependentProgId},
        {named, nameKey, entry.description},
        {named, nameKey / "CLSID", id},
        {named && versioned, nameKey / "CurVer", entry.progId},
        {versioned, versionKey, entry.description},
        {versioned, versionKey / "CLSID", id},
    };
    for (const auto& row : rows) {
        if (!row.applies) continue;
        if (const HRESULT result = row.key.Set("", std::string(row.text)); Failed(result)) return result;
    }
    return S_OK;
}

HRESULT UnregisterClass(const ClassRegistration& entry) {
    const RegistryKey classKey = ClassKey(entry.clsid);
    if ((classKey / "LocalServer32").Exists()) return (classKey / kInProcessServer).Delete();

    std::vector<RegistryKey> keys = {classKey};
    for (const std::string_view name : {entry.versionIndependentProgId, entry.progId}) {
        if (!name.empty()) keys.push_back(ProgIdKey(name));
    }
    for (const RegistryKey& key : keys) {
        const HRESULT result = key.Delete();
        if (Failed(result) && result != ToResult(SystemError::FileNotFound)) return result;
    }
    return S_OK;
}

}  // namespace platform
