// Creating components by class id, and the registry entries that make it possible.
#pragma once

#include <platform/Interfaces.h>

namespace platform {

// What a component server exports, under these names.
using DllGetClassObjectFunction = HRESULT(const CLSID& clsid, const IID& iid, void** out);
using DllCanUnloadNowFunction = HRESULT();
using DllRegisterServerFunction = HRESULT();  // and DllUnregisterServer

// Loads the library that the registry names for the class, and has its factory make one object.
[[nodiscard]] CORVATH_API HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out);

template <class I>
[[nodiscard]] HRESULT CoCreateInstance(const CLSID& clsid, TComPtr<I>& object) {
    return CoCreateInstance(clsid, nullptr, I::kId, object.PutVoid());
}

CORVATH_API std::optional<CLSID> ClassIdFromProgId(std::string_view progId);

struct ClassRegistration {
    CLSID clsid;
    std::string_view versionIndependentProgId;
    std::string_view progId;  // empty for a class that has no versioned name
    std::string_view description;
};

[[nodiscard]] CORVATH_API HRESULT RegisterClass(const ClassRegistration& entry, std::string_view libraryPath);
// A class that also has a local server keeps everything but its in-process entry.
[[nodiscard]] CORVATH_API HRESULT UnregisterClass(const ClassRegistration& entry);

}  // namespace platform
