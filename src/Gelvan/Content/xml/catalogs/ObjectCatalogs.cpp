#include "xml/catalogs/ObjectCatalogs.h"

#include <platform/Tables.h>

#include "compiler/script/Compiler.h"
#include "compiler/script/ScriptLexer.h"
#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/ClassScript.h"
#include "compiler/symbols/Constant.h"
#include "xml/declarations/BitmapDeclaration.h"

namespace gelvan {
namespace {

struct tRow {
    InterfaceId id;
    tVersionedClass classes;
};

// clang-format off
constexpr tRow kCompilerObjects[] = {
    {InterfaceId::ClassLibrary,   {ClassId::ClassLibrary, ClassId::ClassLibraryProxy}},
    {InterfaceId::Compiler,       {ClassId::Compiler,     ClassId::Compiler12}},
    {InterfaceId::LiteralChecker, {ClassId::Constant,     ClassId::Symbol}},
    {InterfaceId::ClassScript,    {ClassId::ClassScript,  ClassId::ClassScript12}},
    {InterfaceId::Lexer,          {ClassId::ScriptLexer,  ClassId::Lexer}},
};

constexpr tRow kDeclarations[] = {
    {InterfaceId::MessageDeclaration, {ClassId::MessageDeclaration}},
    {InterfaceId::MemberDeclaration,  {ClassId::MemberDeclaration, ClassId::MemberDeclaration12}},
    {InterfaceId::ClassDeclaration,   {ClassId::ClassDeclaration}},
    {InterfaceId::ObjectDeclaration,  {ClassId::ObjectDeclaration}},
    {InterfaceId::BitmapDeclaration,  {ClassId::BitmapDeclaration, ClassId::BitmapDeclaration12}},
    {InterfaceId::FileDeclaration,    {ClassId::FileDeclaration}},
    {InterfaceId::ViewDeclaration,    {ClassId::ViewDeclaration}},
};
// clang-format on

ClassId ClassFor(std::span<const tRow> table, InterfaceId id) {
    return platform::FindRowById(table, id)->classes.For(GetCurrentMarkup());
}

tResult<tInterfacePtr<cObject>> CreateFrom(std::span<const tRow> table, InterfaceId id) {
    if (!platform::FindRowById(table, id)) return errors::NotImplemented;
    return CreateObject(ClassFor(table, id));
}

}  // namespace

cClassLibrary& cCompilerObjectCatalog::GetClassLibrary() {
    return GetService<cClassLibrary>(ClassFor(kCompilerObjects, InterfaceId::ClassLibrary));
}

cConstant& cCompilerObjectCatalog::GetTypeService() {
    return GetService<cConstant>(ClassFor(kCompilerObjects, InterfaceId::LiteralChecker));
}

cClassScript& cCompilerObjectCatalog::GetClassChecker() {
    return GetService<cClassScript>(ClassFor(kCompilerObjects, InterfaceId::ClassScript));
}

cScriptLexer& cCompilerObjectCatalog::GetLexer() {
    return GetService<cScriptLexer>(ClassFor(kCompilerObjects, InterfaceId::Lexer));
}

cCompiler& cCompilerObjectCatalog::GetCompiler() {
    return GetService<cCompiler>(ClassFor(kCompilerObjects, InterfaceId::Compiler));
}

bool cCompilerObjectCatalog::HandlesId(InterfaceId id) const {
    return platform::FindRowById(kCompilerObjects, id) != nullptr;
}

tResult<tInterfacePtr<cObject>> cCompilerObjectCatalog::CreateObject(InterfaceId id) const {
    return CreateFrom(kCompilerObjects, id);
}

tInterfacePtr<cMemberDeclaration> cDeclarationCatalog::CreateMember() {
    return CreateInstance<cMemberDeclaration>(ClassFor(kDeclarations, InterfaceId::MemberDeclaration));
}

tInterfacePtr<cBitmapDeclaration> cDeclarationCatalog::CreateBitmap() {
    return CreateInstance<cBitmapDeclaration>(ClassFor(kDeclarations, InterfaceId::BitmapDeclaration));
}

bool cDeclarationCatalog::HandlesId(InterfaceId id) const {
    return platform::FindRowById(kDeclarations, id) != nullptr;
}

tResult<tInterfacePtr<cObject>> cDeclarationCatalog::CreateObject(InterfaceId id) const {
    return CreateFrom(kDeclarations, id);
}

}  // namespace gelvan
