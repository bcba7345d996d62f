#include "tools/RegKey.h"

#include <platform/Text.h>

#include "tools/Exception.h"

using platform::RegistryKey;

namespace Tools {
namespace {

constexpr HRESULT kNotFound = ToResult(SystemError::FileNotFound);
constexpr cObjectType kSubKeyEnum{"cSubKeyEnum", &cObject::kType, {&IStringEnum::kInfo}};
constexpr cObjectType kValueEnum{"cValueEnum", &cObject::kType, {&IStringEnum::kInfo}};

class cNameEnum final : public cObject, public IStringEnum {
public:
    cNameEnum(const cObjectType& type, std::vector<std::string> names) : m_type(type), m_names(std::move(names)) {}

    const cObjectType& GetType() const override { return m_type; }
    void Reset() override { m_index = 0; }

    std::optional<std::string> Next() override {
        if (m_index == m_names.size()) return std::nullopt;
        return m_names[m_index++];
    }

private:
    const cObjectType& m_type;
    std::vector<std::string> m_names;
    std::size_t m_index = 0;
};

class cRegKey final : public cObject, public IRegKey {
public:
    static constexpr cObjectType kType{"cRegKey", &cObject::kType, {&IRegKey::kInfo}};
    const cObjectType& GetType() const override { return kType; }

    explicit cRegKey(RegistryKey key) : m_key(std::move(key)) {}

    std::string ToString() const override { return "RegKey : " + m_key.Path(); }

    int GetSubKeyCount() const override { return static_cast<int>(m_key.SubKeys().size()); }
    int GetValueCount() const override { return static_cast<int>(m_key.ValueNames().size()); }
    TComPtr<IStringEnum> EnumSubKeys() const override { return MakeObject<cNameEnum>(kSubKeyEnum, m_key.SubKeys()); }
    TComPtr<IStringEnum> EnumValues() const override { return MakeObject<cNameEnum>(kValueEnum, m_key.ValueNames()); }

    TComPtr<IRegKey> CreateSubKey(std::string_view name) override {
        CheckRegistry((m_key / name).Create());
        return OpenSubKey(name);
    }

    TComPtr<IRegKey> OpenSubKey(std::string_view name) const override {
        CheckRegistry((m_key / name).Exists() ? S_OK : kNotFound);
        return MakeObject<cRegKey>(m_key / name);
    }

    void DeleteSubKeyTree(std::string_view name) override { CheckRegistry((m_key / name).Delete()); }
    void DeleteValue(std::string_view name) override { CheckRegistry(m_key.DeleteValue(name)); }

    std::string GetString(std::string_view name) const override {
        return Get<std::string>(name, "Registry value is not a string");
    }

    DWORD GetDword(std::string_view name) const override { return Get<DWORD>(name, "Registry value is not a dword"); }

    GUID GetGuid(std::string_view name) const override {
        const auto id = platform::ParseGuid(GetString(name));
        if (!id) Throw("Entry is not a GUID");
        return *id;
    }

    void SetString(std::string_view name, std::string_view text) override {
        CheckRegistry(m_key.Set(name, std::string(text)));
    }

    void SetDword(std::string_view name, DWORD number) override { CheckRegistry(m_key.Set(name, number)); }
    void SetGuid(std::string_view name, const GUID& id) override { SetString(name, platform::ToText(id)); }

private:
    template <class Type>
    Type Get(std::string_view name, std::string_view wrongType) const {
        const auto value = m_key.Value(name);
        CheckRegistry(value ? S_OK : kNotFound);
        if (!std::holds_alternative<Type>(*value)) Throw(wrongType);
        return std::get<Type>(*value);
    }

    RegistryKey m_key;
};

}  // namespace

TComPtr<IRegKey> cRegistry::GetRoot(std::string_view name) const {
    for (const HKEY root :
         {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
        if (const RegistryKey key(root); platform::EqualsNoCase(key.Path(), name)) return MakeObject<cRegKey>(key);
    }
    ThrowArgument("name", "cRegistry::GetRoot");
}

void CheckRegistry(HRESULT result) {
    if (Failed(result)) Throw("Registry error", result);
}

}  // namespace Tools
