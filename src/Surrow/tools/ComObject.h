// Framework objects as components.
#pragma once

#include <platform/CnxPoint.h>
#include <platform/Components.h>

#include "tools/Object.h"

namespace Tools {

struct IComObject : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(5), u"IComObject", &IObject::kInfo};

    virtual IUnknown& GetUnknown() = 0;
};

// One reference count serves the framework's interfaces and the component's. A derived class that adds a component
// interface forwards that interface's IUnknown operations here.
class cComObject : public cObject, public IComObject, public CCnxPointContainer {
public:
    static constexpr cObjectType kType{
        "cComObject", &cObject::kType, {&IComObject::kInfo}, MakeGuid("{68158AC5-9C40-4664-909D-70D9F99B086C}")};
    const cObjectType& GetType() const override { return kType; }

    HRESULT QueryInterface(const IID& iid, void** out) override {
        return QuerySoleInterface<IConnectionPointContainer>(*this, iid, out);
    }
    std::uint32_t AddRef() override { return cObject::AddRef(); }
    std::uint32_t Release() override { return cObject::Release(); }
    IUnknown& GetUnknown() override { return *this; }
};

// A static object of this class makes a class creatable by the id in its record, and registers it.
class cComClass : platform::NonCopyable {
public:
    cComClass(const cObjectType& type, std::string_view versionIndependentProgId, std::string_view progId,
              std::string_view description);

    // The library's four exports.
    static HRESULT GetClassObject(const CLSID& clsid, const IID& iid, void** out);
    static bool CanUnloadNow();
    static void RegisterAll();
    static void UnregisterAll();

private:
    const cObjectType& m_type;
    platform::ClassRegistration m_registration;
    const cComClass* m_next;
};

}  // namespace Tools
