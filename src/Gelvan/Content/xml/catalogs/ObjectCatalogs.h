#pragma once

#include "framework/objects/Services.h"
#include "xml/catalogs/CatalogService.h"

namespace gelvan {

class cBitmapDeclaration;
class cClassLibrary;
class cClassScript;
class cCompiler;
class cConstant;
class cMemberDeclaration;
class cScriptLexer;

// Hands out the running compile's services, each in the form of its markup version. That version is known from
// BEGIN_STREAM on, and the references are good until the compile ends.
class cCompilerObjectCatalog final : public tCatalogService {
public:
    static constexpr ClassId kClassId = ClassId::CompilerObjectCatalog;

    static cClassLibrary& GetClassLibrary();
    static cConstant& GetTypeService();
    static cClassScript& GetClassChecker();
    static cScriptLexer& GetLexer();
    static cCompiler& GetCompiler();

    bool HandlesId(InterfaceId id) const override;
    tResult<tInterfacePtr<cObject>> CreateObject(InterfaceId id) const override;
};

// Makes declaration records. Only two differ by version; the others can be had from CreateInstance as well.
class cDeclarationCatalog final : public tCatalogService {
public:
    static constexpr ClassId kClassId = ClassId::DeclarationCatalog;

    static tInterfacePtr<cMemberDeclaration> CreateMember();
    static tInterfacePtr<cBitmapDeclaration> CreateBitmap();

    bool HandlesId(InterfaceId id) const override;
    tResult<tInterfacePtr<cObject>> CreateObject(InterfaceId id) const override;
};

}  // namespace gelvan
