// Where the engine is installed: its registry key and its files.
#pragma once

#include <engine/Types.h>
#include <platform/Registry.h>

#include <optional>
#include <string>

namespace engine {

// The names under the engine key.
namespace names {
inline constexpr std::string_view kPath = "Path";
inline constexpr std::string_view kErrors = "Errors";
inline constexpr std::string_view kUid = "uid";
inline constexpr std::string_view kUpdateSource = "UpdateSource";
inline constexpr std::string_view kPendingRemovals = "PendingRemovals";

inline constexpr std::string_view kComponents = "Components";
inline constexpr std::string_view kClassId = "ClassID";
inline constexpr std::string_view kComponentId = "ComponentID";
inline constexpr std::string_view kUniqueInstance = "UniqueInstance";
inline constexpr std::string_view kLibrary = "Library";

inline constexpr std::string_view kBitmapReaders = "BitmapReaders";
inline constexpr std::string_view kMagicNumbers = "MagicNumbers";
inline constexpr std::string_view kMagicNumbersSize = "MagicNumbersSize";
inline constexpr std::string_view kVideoDecoders = "VideoDecoders";
inline constexpr std::string_view kStdProceduresProviders = "StdProceduresProviders";
}  // namespace names

platform::RegistryKey EngineKey();

// The ids that a component's, reader's or decoder's key states; one that is missing reads as in `kNoId`.
ObjectId ObjectIdOf(const platform::RegistryKey& key);

// Deletes a key with its subkeys. True when it is gone, also when it was never there.
bool RegDeleteKeyRecurse(const platform::RegistryKey& key);

// The file to open for a path in the engine's folder. That folder is the user's and holds only what the updater has
// fetched, so a file that it lacks is looked for among those shipped with the program.
std::string LocateEngineFile(std::string_view path);

// The file of error texts, whose version is the engine's; nothing when the registry names none.
std::optional<std::string> ErrorLibraryPath();

// 0.0.0.0 for a file that is missing or states none.
tFileVer VersionOfFile(std::string_view path);
tFileVer InstalledVersion();

}  // namespace engine
