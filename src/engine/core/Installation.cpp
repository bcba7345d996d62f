#include "core/Installation.h"

#include <engine/Paths.h>
#include <platform/FileVersion.h>
#include <platform/Files.h>
#include <platform/Paths.h>

namespace engine {

platform::RegistryKey EngineKey() {
    return platform::RegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vellastrom\\Tandrelle Engine");
}

ObjectId ObjectIdOf(const platform::RegistryKey& key) {
    return {key.Dword(names::kClassId).value_or(kNoId.classId),
            key.Dword(names::kComponentId).value_or(kNoId.componentId)};
}

bool RegDeleteKeyRecurse(const platform::RegistryKey& key) {
    return !key.Exists() || Succeeded(key.Delete());
}

std::string LocateEngineFile(std::string_view path) {
    if (!platform::StampOf(path)) {
        for (const std::string& folder : {platform::LibraryFolder(), platform::DataFolder()}) {
            std::string shipped = platform::ResolvePath(PathFindFileName(path), folder);
            if (platform::StampOf(shipped)) return shipped;
        }
    }
    return platform::ResolvePath(path);
}

std::optional<std::string> ErrorLibraryPath() {
    const auto folder = EngineKey().String(names::kPath);
    const auto name = EngineKey().String(names::kErrors);
    if (!folder || !name) return std::nullopt;
    return LocateEngineFile(PathCombine(*folder, *name));
}

tFileVer VersionOfFile(std::string_view path) {
    const auto parts = platform::ReadFileVersion(path).value_or(platform::FileVersion{}).parts;
    return {parts[0], parts[1], parts[2], parts[3]};
}

tFileVer InstalledVersion() {
    const auto library = ErrorLibraryPath();
    return library ? VersionOfFile(*library) : tFileVer{};
}

}  // namespace engine
