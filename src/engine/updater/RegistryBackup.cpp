#include "updater/RegistryBackup.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

using platform::RegistryKey;

constexpr struct {
    std::string_view name;
    HKEY root;
} kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

// Those above a key that is missing are made with it, and go with it; a root's own keys are never taken away whole.
RegistryKey HighestMissing(const RegistryKey& key) {
    RegistryKey highest = key;
    const std::string_view path = key.Path();
    for (auto end = path.rfind('\\'); end != std::string_view::npos; end = path.rfind('\\', end - 1)) {
        const std::string_view above = path.substr(0, end);
        const auto parent = above.find('\\') == std::string_view::npos ? std::nullopt : KeyNamed(above);
        if (!parent || parent->Exists()) break;
        highest = *parent;
    }
    return highest;
}

}  // namespace

std::optional<RegistryKey> KeyNamed(std::string_view path) {
    for (const auto& [name, root] : kRoots) {
        if (path == name) return RegistryKey(root);
        if (path.starts_with(name) && path.substr(name.size()).starts_with('\\')) {
            return RegistryKey(root, path.substr(name.size() + 1));
        }
    }
    return std::nullopt;
}

cRegistryBackup::Copies cRegistryBackup::CopyOf(const std::vector<RegistryKey>& keys) {
    Copies copies;
    for (const RegistryKey& key : keys) {
        if (key.Exists()) {
            copies.emplace_back(key, Copy(key));
        } else {
            copies.emplace_back(HighestMissing(key), std::nullopt);
        }
    }
    return copies;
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
bool cRegistryBackup::Restore(const platform::RegistryKey& key, const Node& node) {
    bool whole = true;
    const auto done = [&whole](HRESULT result) { whole = Succeeded(result) && whole; };
    for (const std::string& name : key.SubKeys()) {
        if (!node.subKeys.contains(name)) done((key / name).Delete());
    }
    for (const std::string& name : key.ValueNames()) {
        const auto kept = std::ranges::find(node.values, name, &std::pair<std::string, platform::RegistryValue>::first);
        if (kept == node.values.end()) done(key.DeleteValue(name));
    }
    if (!key.Exists()) done(key.Create());
    for (const auto& [name, value] : node.values) {
        if (key.Value(name) != value) done(key.Set(name, value));
    }
    for (const auto& [name, subKey] : node.subKeys) whole = Restore(key / name, subKey) && whole;
    return whole;
}

// A key that did not exist is deleted.
bool cRegistryBackup::PutBack() {
    bool whole = true;
    for (const auto& [key, node] : m_keys) {
        whole = (node ? Restore(key, *node) : !key.Exists() || Succeeded(key.Delete())) && whole;
    }
    m_keys.clear();
    return whole;
}

cRegistryBackup::~cRegistryBackup() {
    std::ignore = PutBack();
}

}  // namespace engine
