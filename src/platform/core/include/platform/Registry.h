// The registry: a tree of keys with named values, in which names ignore case.
//
// It has two layers. The shipped defaults are the files `registry/*.json` of the data folder and are never written:
//
//     {"keys": {"HKEY_LOCAL_MACHINE\\Software\\Name": {"": "default value", "Count": 3, "Bytes": [137, 80]}}}
//
// In their texts %CorvathData%, %CorvathLibraries% and %CorvathUserData% stand for the folders of Paths.h. Every
// change, deletions of shipped entries included, goes at once to `registry.json` in the user's configuration folder.
// Threads and processes may use the registry at the same time.
#pragma once

#include <platform/Result.h>

#include <optional>
#include <string>
#include <variant>

enum HKEY { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG };

namespace platform {

using RegistryValue = std::variant<std::string, DWORD, Bytes>;

// The name of a key, which need not exist. Paths are separated by '\'; a key's default value is the one named "".
class CORVATH_API RegistryKey {
public:
    explicit RegistryKey(HKEY root, std::string_view path = {});
    RegistryKey operator/(std::string_view path) const;

    // With the root's name in front.
    const std::string& Path() const { return m_path; }

    bool Exists() const;
    std::vector<std::string> SubKeys() const;     // alphabetical
    std::vector<std::string> ValueNames() const;  // in the order they were made

    std::optional<RegistryValue> Value(std::string_view name) const;
    // Nothing for a value of another type.
    std::optional<std::string> String(std::string_view name = {}) const;
    std::optional<DWORD> Dword(std::string_view name) const;
    std::optional<Bytes> Binary(std::string_view name) const;

    // Both create the keys that are missing on the way.
    [[nodiscard]] HRESULT Create() const;
    [[nodiscard]] HRESULT Set(std::string_view name, const RegistryValue& value) const;

    // `SystemError::FileNotFound` when there is nothing to delete.
    [[nodiscard]] HRESULT DeleteValue(std::string_view name) const;
    [[nodiscard]] HRESULT Delete() const;  // with everything below it

private:
    std::string m_path;
};

// The bytes of a value as an untyped read sees them: a text with its terminator, a DWORD with its low byte first.
CORVATH_API Bytes RawBytes(const RegistryValue& value);

// Where the user's layer is kept.
CORVATH_API std::string UserRegistryFile();
// A user's file that cannot be read is renamed, and the defaults answer. Where it cannot be renamed, as in a folder
// that cannot be written, it stays as it is, and so do its bytes.
struct DamagedRegistryFile {
    std::string path;  // where it is now
    bool setAside;     // renamed, or left at its own name

    bool operator==(const DamagedRegistryFile&) const = default;
};
// The first such file since the last call, so that it is told once.
CORVATH_API std::optional<DamagedRegistryFile> TakeDamagedRegistryFile();

// Writes the user's layer as a file of shipped defaults. This is how the build records class registrations.
[[nodiscard]] CORVATH_API HRESULT ExportRegistryAsDefaults(std::string_view path);

}  // namespace platform
