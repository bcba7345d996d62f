#include "updater/RegistryBackup.h"

#include <algorithm>
#include <tuple>

namespace engine {

cRegistryBackup::cRegistryBackup(const std::vector<platform::RegistryKey>& keys) {
    for (const platform::RegistryKey& key : keys) {
        m_keys.emplace_back(key, key.Exists() ? std::optional(Copy(key)) : std::nullopt);
    }
}

cRegistryBackup::Node cRegistryBackup::Copy(const platform::RegistryKey& key) {
    Node node;
    for (const std::string& name : key.ValueNames()) {
        if (auto value = key.Value(name)) node.values.emplace_back(name, std::move(*value));
    }
    for (const std::string& name : key.SubKeys()) node.subKeys.emplace(name, Copy(key / name));
    return node;
}

// Names are compared exactly, so that a key that came back under another case is made again under its own.
void cRegistryBackup::Restore(const platform::RegistryKey& key, const Node& node) {
    for (const std::string& name : key.SubKeys()) {
        if (!node.subKeys.contains(name)) std::ignore = (key / name).Delete();
    }
    for (const std::string& name : key.ValueNames()) {
        const auto kept = std::ranges::find(node.values, name, &std::pair<std::string, platform::RegistryValue>::first);
        if (kept == node.values.end()) std::ignore = key.DeleteValue(name);
    }
    if (!key.Exists()) std::ignore = key.Create();
    for (const auto& [name, value] : node.values) {
        if (key.Value(name) != value) std::ignore = key.Set(name, value);
    }
    for (const auto& [name, subKey] : node.subKeys) Restore(key / name, subKey);
}

// A key that did not exist is deleted.
cRegistryBackup::~cRegistryBackup() {
    for (const auto& [key, node] : m_keys) {
        if (node) {
            Restore(key, *node);
        } else if (key.Exists()) {
            std::ignore = key.Delete();
        }
    }
}

}  // namespace engine
