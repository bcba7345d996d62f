#pragma once

#include <platform/Module.h>

#include <stdexcept>
#include <string>

namespace test {

// Calls an export that takes nothing, such as DllCanUnloadNow. A library that cannot be loaded fails the test.
inline HRESULT CallExport(const std::string& library, const char* name) {
    HINSTANCE module = nullptr;
    if (Failed(platform::LoadModule(library, module))) throw std::runtime_error("Cannot load " + library);
    return module->Find<HRESULT()>(name)();
}

}  // namespace test
