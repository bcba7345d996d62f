// The root class, and the records that describe classes.
#pragma once

#include <Surrow/IObject.h>

#include <array>

#include "tools/Allocation.h"

namespace Tools {

class cObject;

struct cObjectType {
    std::string_view name;
    const cObjectType* base = nullptr;
    std::array<const IInterfaceInfo*, 2> interfaces{};  // those that this class adds; each brings its bases
    std::optional<CLSID> id;
    TComPtr<cObject> (*create)() = nullptr;  // null unless the class can be made from its record

    bool Implements(const IID& iid) const;
};

struct IObjectEx : virtual IObject {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{EED91EB0-C92D-4C77-BF9C-8FEC690766B7}"), u"IObjectEx",
                                          &IObject::kInfo};

    virtual const cObjectType& GetType() const = 0;
};

struct IDataChange : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(6), u"IDataChange", &IObject::kInfo};
};

struct ICloneable : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(2), u"ICloneable", &IObject::kInfo};

    virtual TComPtr<IObject> Clone() const = 0;
};

// Made with `MakeObject`, and ended by its last `Release` on whatever thread that happens.
class cObject : public virtual IObjectEx, platform::NonCopyable {
public:
    static constexpr cObjectType kType{
        "cObject", nullptr, {&IObjectEx::kInfo}, MakeGuid("{C469BCB7-D2A6-49AF-9B0F-DD813633B8D5}")};
    const cObjectType& GetType() const override { return kType; }

    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override;
    IObject& GetInterface(const IID& iid) override;
    IObject* FindInterface(const IID& iid) override { return GetType().Implements(iid) ? this : nullptr; }
    std::vector<IEvent*> GetEvents() override { return {}; }
    IEvent& GetEvent(const IID& iid) override;

    static int LiveObjects();

    static void* operator new(std::size_t size) { return Allocate(size); }
    static void operator delete(void* block);

protected:
    cObject();
    virtual ~cObject();

    // For an object that lives as long as the library, and so must not keep it in use.
    static void UncountStaticObject();

private:
    std::atomic<std::uint32_t> m_references = 1;
};

}  // namespace Tools
