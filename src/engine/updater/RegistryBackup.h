// A copy of registry keys that can be put back.
#pragma once

#include <platform/Registry.h>
#include <platform/Types.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Unless it is committed, the copy is put back when the object goes, as an update's file changes are undone.
class cRegistryBackup : platform::NonCopyable {
public:
    struct Node {
        std::vector<std::pair<std::string, platform::RegistryValue>> values;
        std::map<std::string, Node> subKeys;
    };
    // Each key with what it held, or nothing when it did not exist.
    using Copies = std::vector<std::pair<platform::RegistryKey, std::optional<Node>>>;

    explicit cRegistryBackup(const std::vector<platform::RegistryKey>& keys) : m_keys(CopyOf(keys)) {}
    // A copy that was written down.
    explicit cRegistryBackup(Copies copies) : m_keys(std::move(copies)) {}
    ~cRegistryBackup();

    // What a backup of the keys would hold now, without putting anything back.
    static Copies CopyOf(const std::vector<platform::RegistryKey>& keys);

    const Copies& Keys() const { return m_keys; }
    // Keeps the keys as they are now.
    void Commit() { m_keys.clear(); }
    // Puts the copy back now, rather than when the object goes; false when a key could not be written as it was.
    [[nodiscard]] bool PutBack();

private:
    static Node Copy(const platform::RegistryKey& key);
    // Makes the key, with all below it, as it was when the copy was made. Values that did not change are not written
    // again. False when a write failed.
    static bool Restore(const platform::RegistryKey& key, const Node& node);

    Copies m_keys;
};

// The key whose path, with its root's name in front, is given.
std::optional<platform::RegistryKey> KeyNamed(std::string_view path);

}  // namespace engine
