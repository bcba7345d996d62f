#pragma once

#include "compiler/symbols/Version.h"
#include "framework/objects/ObjectList.h"

namespace gelvan {

// The class that does one job in each markup version.
struct tVersionedClass {
    ClassId v11;
    ClassId v12 = v11;

    constexpr ClassId For(Markup markup) const { return markup == Markup::V11 ? v11 : v12; }
};

// The markup version of the calling thread's compile.
Markup GetCurrentMarkup();

// The base of the process-wide services that pick a class by the markup version of the running compile. They keep
// nothing of a compile, so what they offer is static. A started service stands in the object list.
class tCatalogService : public cListedObject {
public:
    bool Implements(InterfaceId id) const override {
        return id == InterfaceId::CatalogService || cListedObject::Implements(id);
    }

    void StartService();
    void StopService();

    // For those who found the service in the object list. NotImplemented for an id that it does not make.
    virtual tResult<tInterfacePtr<cObject>> CreateObject(InterfaceId id) const;

private:
    tHandle m_handle = kNoHandle;
};

}  // namespace gelvan
