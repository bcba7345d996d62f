#include <platform/Registry.h>

#include <algorithm>

#include "registry/Store.h"

namespace platform {
namespace {

using registry::Key;
using registry::Layer;
using registry::Store;

constexpr std::string_view kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                           "HKEY_CURRENT_CONFIG"};
constexpr HRESULT kNotFound = ToResult(SystemError::FileNotFound);

bool IsRoot(std::string_view path) {
    return path.find('\\') == std::string_view::npos;
}

void Append(std::string& path, std::string_view names) {
    for (const std::string_view name : Split(names, '\\')) {
        if (!name.empty()) path.append(1, '\\').append(name);
    }
}

// Calls `read` when the key exists.
template <class Reader>
void ReadKey(const std::string& path, Reader read) {
    Store::Instance().Read([&](const Store::Layers& layers) {
        if (const Key* key = layers.merged.Find(path)) read(*key);
    });
}

template <class Editor>
HRESULT CreateAndEditKey(const std::string& path, Editor edit) {
    if (registry::IsTooDeep(path)) return E_INVALIDARG;
    return Store::Instance().Change([&](const Store::Layers&, Layer& user) {
        edit(user.root.Create(path));
        return S_OK;
    });
}

template <class Item>
void AddOnce(std::vector<Item>& list, Item item) {
    if (std::ranges::find(list, item) == list.end()) list.push_back(std::move(item));
}

template <class Type>
std::optional<Type> As(std::optional<RegistryValue> value) {
    if (!value || !std::holds_alternative<Type>(*value)) return std::nullopt;
    return std::get<Type>(std::move(*value));
}

}  // namespace

RegistryKey::RegistryKey(HKEY root, std::string_view path) : m_path(kRootNames[root]) {
    Append(m_path, path);
}

RegistryKey RegistryKey::operator/(std::string_view path) const {
    RegistryKey key = *this;
    Append(key.m_path, path);
    return key;
}

bool RegistryKey::Exists() const {
    bool exists = IsRoot(m_path);
    ReadKey(m_path, [&](const Key&) { exists = true; });
    return exists;
}

std::vector<std::string> RegistryKey::SubKeys() const {
    std::vector<std::string> names;
    ReadKey(m_path, [&](const Key& key) {
        for (const auto& child : key.children) names.push_back(child.first);
    });
    return names;
}

std::vector<std::string> RegistryKey::ValueNames() const {
    std::vector<std::string> names;
    ReadKey(m_path, [&](const Key& key) {
        for (const Key::Value& value : key.values) names.push_back(value.name);
    });
    return names;
}

std::optional<RegistryValue> RegistryKey::Value(std::string_view name) const {
    std::optional<RegistryValue> value;
    ReadKey(m_path, [&](const Key& key) {
        if (const RegistryValue* found = key.FindValue(name)) value = *found;
    });
    return value;
}

std::optional<std::string> RegistryKey::String(std::string_view name) const {
    return As<std::string>(Value(name));
}

std::optional<DWORD> RegistryKey::Dword(std::string_view name) const {
    return As<DWORD>(Value(name));
}

std::optional<Bytes> RegistryKey::Binary(std::string_view name) const {
    return As<Bytes>(Value(name));
}

HRESULT RegistryKey::Create() const {
    return Exists() ? S_OK : CreateAndEditKey(m_path, [](Key&) {});
}

HRESULT RegistryKey::Set(std::string_view name, const RegistryValue& value) const {
    return CreateAndEditKey(m_path, [&](Key& key) { key.SetValue(name, value); });
}

HRESULT RegistryKey::DeleteValue(std::string_view name) const {
    return Store::Instance().Change([&](const Store::Layers& layers, Layer& user) {
        const auto holdsValue = [&](const Key& root) {
            const Key* key = root.Find(m_path);
            return key && key->FindValue(name);
        };
        if (!holdsValue(layers.merged)) return kNotFound;
        if (holdsValue(layers.shipped)) AddOnce(user.removedValues, {m_path, std::string(name)});
        if (Key* key = user.root.Find(m_path)) key->DeleteValue(name);
        return S_OK;
    });
}

HRESULT RegistryKey::Delete() const {
    if (IsRoot(m_path)) return E_ACCESSDENIED;
    return Store::Instance().Change([&](const Store::Layers& layers, Layer& user) {
        if (!layers.merged.Find(m_path)) return kNotFound;
        if (layers.shipped.Find(m_path)) AddOnce(user.removedKeys, m_path);
        user.root.Delete(m_path);
        return S_OK;
    });
}

Bytes RawBytes(const RegistryValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return {text->c_str(), text->c_str() + text->size() + 1};
    if (const auto* number = std::get_if<DWORD>(&value)) {
        Bytes bytes;
        for (const int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<std::uint8_t>(*number >> shift));
        return bytes;
    }
    return std::get<Bytes>(value);
}

HRESULT ExportRegistryAsDefaults(std::string_view path) {
    return Store::Instance().ExportAsDefaults(path);
}

}  // namespace platform
