// Shared libraries as modules with a life cycle.
//
// A library may export `DllMain`. It is called with `Attach` when the library is first asked for, and with `Detach`, in
// reverse order, by `DetachModules` or else when the process exits; the registry still works then. No library is ever
// unmapped.
#pragma once

#include <platform/Result.h>

#include <string>

namespace platform {
class Module;
enum class ModuleEvent { Detach, Attach };
}  // namespace platform

using HINSTANCE = const platform::Module*;

namespace platform {

// One loaded library, or the program. The object lives as long as the process.
class CORVATH_API Module : NonCopyable {
public:
    using EntryPoint = bool(HINSTANCE module, ModuleEvent event);

    Module(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // An `extern "C"` function that this very library exports, or null.
    template <class Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

private:
    void* FindSymbol(const char* name) const;

    void* m_handle;
    std::string m_path;
};

// Loads a library and attaches it. A bare file name is looked for beside this library. A failure leaves the loader's
// words as the thread's error information.
[[nodiscard]] CORVATH_API HRESULT LoadModule(std::string_view path, HINSTANCE& module);

// The module that holds the given code or static data.
CORVATH_API HINSTANCE ModuleAt(const void* address);

// Attaches a library that was linked rather than loaded; nothing happens when it is attached already.
[[nodiscard]] CORVATH_API HRESULT AttachModule(HINSTANCE module);

// Shut-down. A library that is asked for afterwards is attached afresh.
CORVATH_API void DetachModules();

// Whether that file is mapped into this process.
CORVATH_API bool IsModuleLoaded(std::string_view path);

}  // namespace platform
