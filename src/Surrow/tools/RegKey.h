// The registry as framework objects: every failure is raised.
#pragma once

#include <platform/Registry.h>

#include "tools/Object.h"

namespace Tools {

// Walks names by index.
struct IStringEnum : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(20), u"IStringEnum", &IObject::kInfo};

    // Nothing at the end.
    virtual std::optional<std::string> Next() = 0;
    virtual void Reset() = 0;
};

struct IRegKey : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(21), u"IRegKey", &IObject::kInfo};

    virtual std::string ToString() const = 0;

    virtual int GetSubKeyCount() const = 0;
    virtual int GetValueCount() const = 0;
    virtual TComPtr<IStringEnum> EnumSubKeys() const = 0;
    virtual TComPtr<IStringEnum> EnumValues() const = 0;

    virtual TComPtr<IRegKey> CreateSubKey(std::string_view name) = 0;
    virtual TComPtr<IRegKey> OpenSubKey(std::string_view name) const = 0;
    virtual void DeleteSubKeyTree(std::string_view name) = 0;
    virtual void DeleteValue(std::string_view name) = 0;

    virtual std::string GetString(std::string_view name) const = 0;
    virtual DWORD GetDword(std::string_view name) const = 0;
    virtual GUID GetGuid(std::string_view name) const = 0;
    virtual void SetString(std::string_view name, std::string_view text) = 0;
    virtual void SetDword(std::string_view name, DWORD number) = 0;
    virtual void SetGuid(std::string_view name, const GUID& id) = 0;
};

struct IRegistry : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(22), u"IRegistry", &IObject::kInfo};

    // By its name, such as "HKEY_CURRENT_USER".
    virtual TComPtr<IRegKey> GetRoot(std::string_view name) const = 0;
};

class cRegistry final : public cObject, public IRegistry {
public:
    static constexpr cObjectType kType{
        "cRegistry", &cObject::kType, {&IRegistry::kInfo}, MakeGuid("{DB90C2C9-DFF7-4993-9125-A0FE1BB82060}")};
    const cObjectType& GetType() const override { return kType; }

    TComPtr<IRegKey> GetRoot(std::string_view name) const override;
};

// Raises "Registry error" with the code of a registry call that failed.
void CheckRegistry(HRESULT result);

}  // namespace Tools
