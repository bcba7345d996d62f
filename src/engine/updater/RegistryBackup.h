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
    explicit cRegistryBackup(const std::vector<platform::RegistryKey>& keys);
    ~cRegistryBackup();

    // Keeps the keys as they are now.
    void Commit() { m_keys.clear(); }

private:
    struct Node {
        std::vector<std::pair<std::string, platform::RegistryValue>> values;
        std::map<std::string, Node> subKeys;
    };

    static Node Copy(const platform::RegistryKey& key);
    // Makes the key, with all below it, as it was when the copy was made. Values that did not change are not written
    // again.
    static void Restore(const platform::RegistryKey& key, const Node& node);

    std::vector<std::pair<platform::RegistryKey, std::optional<Node>>> m_keys;
};

}  // namespace engine
