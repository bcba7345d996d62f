// corvath-register LIBRARY OUTPUT: lets a component server register itself in an empty user registry, and writes the
// outcome as a file of shipped defaults. Run by the build.
#include <platform/Components.h>
#include <platform/ErrorInfo.h>
#include <platform/Files.h>
#include <platform/Module.h>
#include <platform/Numbers.h>
#include <platform/Registry.h>
#include <platform/Text.h>

#include <cstdlib>
#include <iostream>

namespace {

HRESULT Register(const char* library, const char* output) {
    HINSTANCE module = nullptr;
    if (const HRESULT result = platform::LoadModule(library, module); Failed(result)) return result;
    auto* registerServer = module->Find<platform::DllRegisterServerFunction>("DllRegisterServer");
    if (!registerServer) return ToResult(SystemError::ProcedureNotFound);
    if (const HRESULT result = registerServer(); Failed(result)) return result;
    return platform::ExportRegistryAsDefaults(output);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: corvath-register LIBRARY OUTPUT\n";
        return 2;
    }
    const platform::TemporaryFolder home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    const HRESULT result = Register(argv[1], argv[2]);
    if (Failed(result)) {
        const auto info = platform::TakeErrorInfo();
        std::cerr << argv[1] << ": registration failed with 0x" << platform::ToHex(static_cast<DWORD>(result)) << ' '
                  << (info ? platform::ToUtf8(info->description) : "") << '\n';
    }
    platform::DetachModules();
    return Failed(result) ? 1 : 0;
}
