// A copy of registry keys that can be put back.
#pragma once

#include <platform/Registry.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class cRegistryBackup {
public:
    explicit cRegistryBackup(const std::vector<platform::RegistryKey>& keys);

    // Makes each key, with all below it, as it was when the copy was made; a key that did not exist is deleted.
    // Values that did not change are not written again.
    void Restore() const;

private:
    struct Node {
        std::vector<std::pair<std::string, platform::RegistryValue>> values;
        std::map<std::string, Node> subKeys;
    };

    static Node Copy(const platform::RegistryKey& key);
    static void Restore(const platform::RegistryKey& key, const Node& node);

    std::vector<std::pair<platform::RegistryKey, std::optional<Node>>> m_keys;
};

}  // namespace engine
