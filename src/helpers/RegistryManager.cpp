#include <Mordane/Exception.h>
#include <helpers/RegistryManager.h>

#include <algorithm>
#include <array>

namespace {

constexpr HRESULT kNotFound = ToResult(SystemError::FileNotFound);
constexpr HRESULT kMoreData = ToResult(SystemError::MoreData);

}  // namespace

void CRegistryManager::Create(bool create, HKEY root, std::string_view path) {
    const platform::RegistryKey key(root, path);
    m_access = create ? Access::ReadWrite : Access::Read;
    if (!key.Exists()) {
        if (const HRESULT result = create ? key.Create() : kNotFound; Failed(result)) WmxThrow(result);
    }
    m_keys.push_back({key, m_access});
}

HRESULT CRegistryManager::CreateBaseKey(HKEY root, std::string_view path) {
    m_access = Access::Write;
    return platform::RegistryKey(root, path).Create();
}

HRESULT CRegistryManager::OpenKey(std::string_view subkey) {
    if (m_keys.empty()) return E_HANDLE;
    const platform::RegistryKey key = m_keys.back().key / subkey;
    if (!key.Exists()) return kNotFound;
    m_keys.push_back({key, m_access});
    return S_OK;
}

// Creating a subkey is writing to its parent.
HRESULT CRegistryManager::CreateKey(std::string_view subkey) {
    if (m_keys.empty()) return E_HANDLE;
    if (m_keys.back().access == Access::Read) return E_ACCESSDENIED;
    const platform::RegistryKey key = m_keys.back().key / subkey;
    const HRESULT result = key.Create();
    if (Succeeded(result)) m_keys.push_back({key, Access::ReadWrite});
    return result;
}

void CRegistryManager::CloseKey() {
    if (!m_keys.empty()) m_keys.pop_back();
}

HRESULT CRegistryManager::SetValue(std::string_view name, DWORD value) {
    return Write({}, name, value);
}

HRESULT CRegistryManager::SetValue(std::string_view name, std::string_view text) {
    return Write({}, name, std::string(text));
}

HRESULT CRegistryManager::GetValue(std::string_view name, DWORD& value) const {
    platform::Bytes bytes;
    if (const HRESULT result = Read(name, bytes); Failed(result)) return result;
    if (bytes.size() > sizeof value) return kMoreData;
    value = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) value = value << 8 | *byte;
    return S_OK;
}

HRESULT CRegistryManager::GetValue(std::string_view name, std::string& text) const {
    platform::Bytes bytes;
    if (const HRESULT result = Read(name, bytes); Failed(result)) return result;
    text.assign(bytes.begin(), std::ranges::find(bytes, 0));
    return S_OK;
}

HRESULT CRegistryManager::GetValue(std::string_view name, std::span<std::uint8_t> buffer, std::size_t& size) const {
    platform::Bytes bytes;
    if (const HRESULT result = Read(name, bytes); Failed(result)) return result;
    size = bytes.size();
    if (buffer.empty()) return S_OK;
    if (bytes.size() > buffer.size()) return kMoreData;
    std::ranges::copy(bytes, buffer.begin());
    return S_OK;
}

HRESULT CRegistryManager::SetKeyAndValue(std::string_view subkey, std::string_view name, DWORD value) {
    return Write(subkey, name, value);
}

HRESULT CRegistryManager::SetKeyAndValue(std::string_view subkey, std::string_view name, std::string_view text) {
    return Write(subkey, name, std::string(text));
}

template <class... Arguments>
HRESULT CRegistryManager::ReadFromSubkey(std::string_view subkey, Arguments&... arguments) const {
    if (m_keys.empty()) return E_HANDLE;
    CRegistryManager reader;
    reader.m_keys.push_back({m_keys.back().key / subkey, Access::Read});
    return reader.GetValue(arguments...);
}

HRESULT CRegistryManager::GetKeyAndValue(std::string_view subkey, std::string_view name, DWORD& value) const {
    return ReadFromSubkey(subkey, name, value);
}

HRESULT CRegistryManager::GetKeyAndValue(std::string_view subkey, std::string_view name, std::string& text) const {
    return ReadFromSubkey(subkey, name, text);
}

HRESULT CRegistryManager::GetKeyAndValue(std::string_view subkey, std::string_view name, std::span<std::uint8_t> buffer,
                                         std::size_t& size) const {
    return ReadFromSubkey(subkey, name, buffer, size);
}

HRESULT CRegistryManager::IsKeyValid(std::string_view name) const {
    std::array<std::uint8_t, 2> probe{};
    std::size_t size = 0;
    return GetValue(name, probe, size);
}

HRESULT CRegistryManager::RecurseDeleteKey(std::string_view subkey) {
    return m_keys.empty() ? E_HANDLE : (m_keys.back().key / subkey).Delete();
}

HRESULT CRegistryManager::Read(std::string_view name, platform::Bytes& bytes) const {
    if (m_keys.empty()) return E_HANDLE;
    if (m_keys.back().access == Access::Write) return E_ACCESSDENIED;
    const auto value = m_keys.back().key.Value(name);
    if (!value) return kNotFound;
    bytes = platform::RawBytes(*value);
    return S_OK;
}

// A subkey is created, or opened for writing, under a key that is itself open for writing.
HRESULT CRegistryManager::Write(std::string_view subkey, std::string_view name, const platform::RegistryValue& value) {
    if (m_keys.empty()) return E_HANDLE;
    if (m_keys.back().access == Access::Read) return E_ACCESSDENIED;
    return (m_keys.back().key / subkey).Set(name, value);
}

CRegistryManager OpenApplicationKey(HKEY root) {
    CRegistryManager registry;
    if (platform::RegistryKey(root, kApplicationKey).Exists()) registry.Create(false, root, kApplicationKey);
    return registry;
}
