#pragma once

#include <platform/Registry.h>

// Where the editor keeps its settings, under HKEY_CURRENT_USER.
inline constexpr std::string_view kApplicationKey = "Software\\Vellastrom\\Corvath Evaluation Edition\\";

// Registry access through a stack of open keys: everything is relative to the key on top, and fails with E_HANDLE when
// none is open. A missing key or value is 0x80070002, and a failed read leaves its out-parameter alone.
class CRegistryManager {
public:
    // Pushes the base key, creating it or opening it read-only. The only operation that raises.
    void Create(bool create, HKEY root, std::string_view path);
    // Creates the key and pushes nothing. Keys that are opened afterwards are write-only.
    HRESULT CreateBaseKey(HKEY root, std::string_view path);

    HRESULT OpenKey(std::string_view subkey);
    HRESULT CreateKey(std::string_view subkey);
    void CloseKey();
    void Close() { m_keys.clear(); }

    HRESULT SetValue(std::string_view name, DWORD value);
    HRESULT SetValue(std::string_view name, std::string_view text);
    HRESULT GetValue(std::string_view name, DWORD& value) const;
    HRESULT GetValue(std::string_view name, std::string& text) const;
    // A value of any type. `size` receives its length, which is all that an empty buffer asks for.
    HRESULT GetValue(std::string_view name, std::span<std::uint8_t> buffer, std::size_t& size) const;

    // The same in a subkey, which writing creates and which is not pushed.
    HRESULT SetKeyAndValue(std::string_view subkey, std::string_view name, DWORD value);
    HRESULT SetKeyAndValue(std::string_view subkey, std::string_view name, std::string_view text);
    HRESULT GetKeyAndValue(std::string_view subkey, std::string_view name, DWORD& value) const;
    HRESULT GetKeyAndValue(std::string_view subkey, std::string_view name, std::string& text) const;
    HRESULT GetKeyAndValue(std::string_view subkey, std::string_view name, std::span<std::uint8_t> buffer,
                           std::size_t& size) const;

    // S_OK only when the current key has that value and it is at most two bytes long.
    HRESULT IsKeyValid(std::string_view name) const;
    HRESULT RecurseDeleteKey(std::string_view subkey);

private:
    enum class Access { Read, Write, ReadWrite };

    struct OpenedKey {
        platform::RegistryKey key;
        Access access;
    };

    template <class... Arguments>
    HRESULT ReadFromSubkey(std::string_view subkey, Arguments&... arguments) const;
    HRESULT Read(std::string_view name, platform::Bytes& bytes) const;
    // An empty subkey is the current key.
    HRESULT Write(std::string_view subkey, std::string_view name, const platform::RegistryValue& value);

    std::vector<OpenedKey> m_keys;
    Access m_access = Access::Read;  // of the keys that `OpenKey` opens
};

// The application's key, for reading. On a first run it is not there; every read then fails, as for a missing value.
CRegistryManager OpenApplicationKey(HKEY root = HKEY_CURRENT_USER);
