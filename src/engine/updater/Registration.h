// What an update writes to and deletes from the registry. Each step stops, with false, at the first failure.
#pragma once

#include <engine/Package.h>
#include <platform/Registry.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whether the shared folder and the machine-wide part of the registry can be written.
bool MayInstall();
// What it makes to find out, and takes away again.
std::optional<std::string> ProbeFolder();
platform::RegistryKey ProbeKey();

bool RemoveComponents(const tPackageLists& lists);
bool RemoveLinks(const tPackageLists& lists);

// Points the engine key at "%Tandrelle%" and at the package's error-text library.
bool RegInitTandrelle(const std::string& errorLibrary);
bool AddComponents(const tPackageLists& lists);
bool AddLinks(const tPackageLists& lists);

// The keys that the steps above may change: the engine key and those of the content types that the package names, or
// the machine's whole part when plug-ins register themselves.
std::vector<platform::RegistryKey> KeysTouched(const tPackageLists& lists);
// Whether an update can have copied a key of that path, with its root's name in front, for its record: one of a shape
// that KeysTouched gives, or one above it that was missing then and is made with it, or the check's key, which is
// always taken away. A root is only copied whole, as it always exists.
bool IsKeyTouched(std::string_view path, bool existed);

}  // namespace engine
