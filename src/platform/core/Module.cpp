#include <platform/ErrorInfo.h>
#include <platform/Module.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace platform {
namespace {

// What the dynamic loader knows a library by.
const link_map* LibraryAt(const void* address) {
    Dl_info info{};
    void* library = nullptr;
    return ::dladdr1(address, &info, &library, RTLD_DL_LINKMAP) != 0 ? static_cast<link_map*>(library) : nullptr;
}

const link_map* LibraryOf(void* handle) {
    link_map* library = nullptr;
    ::dlinfo(handle, RTLD_DI_LINKMAP, &library);
    return library;
}

class ModuleTable {
public:
    // Never destroyed: libraries still ask for their modules while the process exits.
    static ModuleTable& Instance() {
        static auto* const table = new ModuleTable;
        return *table;
    }

    HINSTANCE Find(const link_map& library) {
        const std::scoped_lock lock(m_modulesMutex);
        auto found = m_modules.find(&library);
        if (found == m_modules.end()) {
            const bool isProgram = *library.l_name == '\0';
            std::error_code vanished;
            const std::string path =
                std::filesystem::weakly_canonical(isProgram ? "/proc/self/exe" : library.l_name, vanished);
            void* handle = ::dlopen(isProgram ? nullptr : library.l_name, RTLD_NOW | RTLD_NOLOAD);
            found = m_modules.try_emplace(&library, handle, vanished ? library.l_name : path).first;
        }
        return &found->second;
    }

    HRESULT Attach(HINSTANCE module) {
        const std::scoped_lock lock(m_lifeCycleMutex);
        const auto isListed = [&](const auto& list) { return std::ranges::find(list, module) != list.end(); };
        if (isListed(m_attached) || isListed(m_attaching)) return S_OK;

        m_attaching.push_back(module);
        const bool started = Notify(module, ModuleEvent::Attach);
        m_attaching.pop_back();
        if (!started) return ToResult(SystemError::ModuleInitFailed);

        // Listed after the libraries that it asked for, so that it is detached before them.
        m_attached.push_back(module);
        // Exit handlers run newest first, so this one precedes the destructors of the library's static objects.
        std::atexit(DetachModules);
        return S_OK;
    }

    void DetachAll() {
        const std::scoped_lock lock(m_lifeCycleMutex);
        while (!m_attached.empty()) {
            const HINSTANCE module = m_attached.back();
            Notify(module, ModuleEvent::Detach);
            std::erase(m_attached, module);
        }
    }

private:
    static bool Notify(HINSTANCE module, ModuleEvent event) {
        auto* entry = module->Find<Module::EntryPoint>("DllMain");
        return !entry || entry(module, event);
    }

    std::mutex m_modulesMutex;
    std::map<const link_map*, Module> m_modules;

    std::recursive_mutex m_lifeCycleMutex;  // an entry point may create components of other libraries
    std::vector<HINSTANCE> m_attaching;
    std::vector<HINSTANCE> m_attached;
};

// The libraries in the process, by the names that the loader keeps and the inodes that their code is mapped from, so
// that many files can be asked about without opening each. They are listed again once a library has been loaded or
// unloaded since.
class LoadedFiles {
public:
    // Never destroyed, as the module table.
    static LoadedFiles& Instance() {
        static auto* const files = new LoadedFiles;
        return *files;
    }

    // As the loader would find the library of that name: by the name itself, even once another file has taken it, or
    // by the file that it leads to. A file whose inode is mapped is left to the loader to tell, as a mapping need not
    // give the device that the file's own status gives.
    bool Contains(std::string_view path) {
        const std::scoped_lock lock(m_mutex);
        if (const Generation now = Current(); now != m_generation) {
            List();
            m_generation = now;
        }
        // A name that is there as it is written is what resolving it gives, and needs no second look.
        struct stat status {};
        std::string name(path);
        const bool found = ::stat(name.c_str(), &status) == 0;
        if (!found) name = ResolvePath(path);
        name = AbsolutePath(name);
        if (m_names.contains(name)) return true;
        if (!(found || ::stat(name.c_str(), &status) == 0) || !m_inodes.contains(status.st_ino)) return false;
        void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle) ::dlclose(handle);
        return handle != nullptr;
    }

private:
    // What the loader counts: libraries loaded and unloaded since the process started.
    using Generation = std::pair<unsigned long long, unsigned long long>;

    static Generation Current() {
        Generation counts;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* counted) {
                *static_cast<Generation*>(counted) = {info->dlpi_adds, info->dlpi_subs};
                return 1;  // the first one tells
            },
            &counts);
        return counts;
    }

    void List() {
        m_names.clear();
        m_inodes.clear();
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* names) {
                if (info->dlpi_name && *info->dlpi_name)
                    static_cast<std::set<std::string>*>(names)->emplace(info->dlpi_name);
                return 0;
            },
            &m_names);
        std::ifstream maps("/proc/self/maps");
        std::string range, permissions, offset, device, rest;
        ino_t inode = 0;
        while (maps >> range >> permissions >> offset >> device >> inode && std::getline(maps, rest)) {
            if (inode != 0 && permissions.find('x') != std::string::npos) m_inodes.insert(inode);
        }
    }

    std::mutex m_mutex;
    std::optional<Generation> m_generation;
    std::set<std::string> m_names;
    std::set<ino_t> m_inodes;  // of executable mappings
};

}  // namespace

void* Module::FindSymbol(const char* name) const {
    // The loader goes on to search the library's dependencies, which export the same entry points.
    void* symbol = ::dlsym(m_handle, name);
    return symbol && LibraryAt(symbol) == LibraryOf(m_handle) ? symbol : nullptr;
}

HRESULT LoadModule(std::string_view path, HINSTANCE& module) {
    const std::string file = ResolvePath(path, FolderOf(path).empty() ? LibraryFolder() : "");
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        SetErrorInfo({ToUtf16(::dlerror()), {}});
        return ToResult(SystemError::ModuleNotFound);
    }
    const HINSTANCE loaded = ModuleTable::Instance().Find(*LibraryOf(handle));
    const HRESULT result = AttachModule(loaded);
    if (Succeeded(result)) module = loaded;
    return result;
}

HINSTANCE ModuleAt(const void* address) {
    const link_map* library = LibraryAt(address);
    return library ? ModuleTable::Instance().Find(*library) : nullptr;
}

HRESULT AttachModule(HINSTANCE module) {
    return ModuleTable::Instance().Attach(module);
}

void DetachModules() {
    ModuleTable::Instance().DetachAll();
}

bool IsModuleLoaded(std::string_view path) {
    return LoadedFiles::Instance().Contains(path);
}

}  // namespace platform
