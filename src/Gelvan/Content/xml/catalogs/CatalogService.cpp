#include "xml/catalogs/CatalogService.h"

#include "framework/objects/Services.h"
#include "xml/VersionSelector.h"

namespace gelvan {

Markup GetCurrentMarkup() {
    return GetService<cVersionSelector>().GetMarkup();
}

void tCatalogService::StartService() {
    if (m_handle == kNoHandle) m_handle = GetService<cObjectList>().Add(tInterfacePtr<cListedObject>(this));
}

void tCatalogService::StopService() {
    GetService<cObjectList>().Remove(std::exchange(m_handle, kNoHandle));
}

tResult<tInterfacePtr<cObject>> tCatalogService::CreateObject(InterfaceId) const {
    return errors::NotImplemented;
}

}  // namespace gelvan
