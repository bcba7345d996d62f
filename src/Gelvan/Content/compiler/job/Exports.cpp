// The three functions by which the library is bound; see <Gelvan/Gelvan.h>.
#include <platform/ErrorInfo.h>

#include <new>

#include "compiler/job/CompilerObject.h"
#include "framework/Settings.h"
#include "framework/XmlParserService.h"
#include "framework/files/PathResolver.h"
#include "framework/objects/Kernel.h"
#include "framework/objects/Services.h"
#include "xml/DocumentLoader.h"
#include "xml/catalogs/CatalogService.h"

namespace gelvan {
namespace {

constexpr ClassId kCatalogServices[] = {
    ClassId::XmlNodeInfoService,
    ClassId::CodeNodeInfoService,
    ClassId::CompilerObjectCatalog,
    ClassId::DeclarationCatalog,
};

// What Initialize throws when a step fails: the text for its caller.
struct tStartFailure {
    cWString description;
};

void Require(tErrorID status, cWStringView step) {
    if (status.Failed()) throw tStartFailure{Format(u"%s: %s", step, status.Message())};
}

void StartServices(const char16_t* settingsKey) {
    Require(GetService<cXmlParserService>().Start(), u"Starting the XML parser");
    for (const ClassId id : kCatalogServices) GetService<tCatalogService>(id).StartService();
    GetSettings().SetRootKeyPath(FromPointer(settingsKey));
    Require(GetService<cDocumentLoader>().Start(), u"Reading the DTD");
    Require(GetService<cPathResolver>().LoadHeader(), u"Reading the resources header");
}

void StopServices() {
    GetService<cDocumentLoader>().Stop();
    CurrentContext().UnregisterInstance(ClassId::DocumentLoader);
    for (const ClassId id : kCatalogServices) GetService<tCatalogService>(id).StopService();
    GetService<cXmlParserService>().Stop();
}

}  // namespace
}  // namespace gelvan

using namespace gelvan;

extern "C" CORVATH_API HRESULT UnInitialize() {
    if (!GetKernel()) return S_OK;
    try {
        // A thread that has compiled, or that did not call Initialize, has no context.
        GetKernel()->ResetCurrentContext();
        StopServices();
        CloseDefaultContext();
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

extern "C" CORVATH_API HRESULT Initialize(const char16_t* settingsKey) {
    if (CreateKernel().Failed()) return E_FAIL;
    try {
        StartServices(settingsKey);
        return S_OK;
    } catch (tStartFailure& failure) {
        platform::SetErrorInfo({std::move(failure.description), IID_Gelvan});
    } catch (...) {
        platform::SetErrorInfo({errors::UnexpectedException.Message(), IID_Gelvan});
    }
    // A half-started library would accept compiles, and refuse the next attempt to start it.
    UnInitialize();
    return E_FAIL;
}

extern "C" CORVATH_API HRESULT CreateCompilerObject(CLSID classId, IID interfaceId, void** out) {
    if (classId != CLSID_Gelvan) return E_NOTIMPL;
    const auto compiler = TComPtr<Gelvan>::Adopt(new (std::nothrow) cGelvan);
    return compiler ? compiler->QueryInterface(interfaceId, out) : E_OUTOFMEMORY;
}
