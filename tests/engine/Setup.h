// What the engine's tests share for arranging an installation.
#pragma once

#include <engine/EngineSession.h>
#include <engine/Wrappers.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <support/EngineErrors.h>
#include <support/Files.h>

#include <gmock/gmock.h>

namespace test {

inline platform::RegistryKey EngineKey(std::string_view path = {}) {
    return platform::RegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vellastrom\\Tandrelle Engine") / path;
}

inline std::string EngineFile(const std::string& name) {
    return platform::UserDataFolder() + "/Common Files/Vellastrom/" + name;
}

inline void Set(const platform::RegistryKey& key, std::string_view name, const platform::RegistryValue& value) {
    ASSERT_EQ(key.Set(name, value), S_OK);
}

inline void RegisterComponent(const std::string& name, engine::ObjectId id, const std::string& library = {}) {
    Set(EngineKey("Components") / name, "ClassID", id.classId);
    Set(EngineKey("Components") / name, "ComponentID", id.componentId);
    Set(EngineKey("Components") / name, "Library", library);
}

// Gives the current engine an entry point with a window and a caption.
inline void HostEngineIn(HWND window) {
    struct Host final : engine::IEntryPoint {
        std::string BaseLocation() override { return "http://host/scenes"; }
        HWND HostWindow() override { return window; }
        const char* Caption() override { return "Host"; }
        HWND window = HWND::None;
    };
    auto host = std::make_unique<Host>();
    host->window = window;
    engine::WDatabaseProvider()->RegisterObject(engine::kEntryPointId, host.release(), std::nullopt);
}

}  // namespace test
