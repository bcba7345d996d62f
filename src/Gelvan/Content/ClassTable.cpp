// The one place that knows every class of the compiler.
#include "SimpleZEML/BackgroundNode.h"
#include "SimpleZEML/EventNodes.h"
#include "SimpleZEML/ImageNode.h"
#include "compiler/1.2/Compiler12.h"
#include "compiler/1.2/StatementNodes12.h"
#include "compiler/1.2/TermNodes12.h"
#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/ClassScript.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/Scope.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/XmlParserService.h"
#include "framework/files/PathResolver.h"
#include "framework/objects/ClassRegistry.h"
#include "framework/objects/ObjectList.h"
#include "framework/objects/Transaction.h"
#include "framework/values/NamedValueSet.h"
#include "xml/1.2/Nodes12.h"
#include "xml/DocumentLoader.h"
#include "xml/VersionSelector.h"
#include "xml/XmlDocument.h"
#include "xml/catalogs/NodeCatalogs.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/declarations/BitmapDeclaration.h"
#include "xml/declarations/ClassDeclaration.h"
#include "xml/declarations/FileDeclaration.h"
#include "xml/declarations/MemberDeclaration.h"
#include "xml/declarations/MessageDeclaration.h"
#include "xml/declarations/ObjectDeclaration.h"
#include "xml/declarations/ViewDeclaration.h"
#include "xml/elements/RootNode.h"
#include "xml/elements/StreamNodes.h"
#include "xml/elements/TemplateNode.h"
#include "xml/elements/classes/ClassNode.h"
#include "xml/elements/classes/CodeNode.h"
#include "xml/elements/classes/MessageNode.h"
#include "xml/elements/classes/ObjectNode.h"
#include "xml/elements/classes/VariableNodes.h"
#include "xml/elements/media/BitmapNode.h"
#include "xml/elements/media/FileNode.h"
#include "xml/elements/media/ViewNode.h"

namespace gelvan {
namespace {

using enum InstancePolicy;

constexpr tClassInfo kClasses[] = {
    // Services of the process
    {ClassId::XmlParserService, "cXmlParserService", PerProcess, Create<cXmlParserService>},
    {ClassId::ObjectList, "cObjectList", PerProcess, Create<cObjectList>},
    {ClassId::XmlNodeInfoService, "cXmlNodeInfoService", PerProcess, Create<cXmlNodeInfoService>},
    {ClassId::CodeNodeInfoService, "cCodeNodeInfoService", PerProcess, Create<cCodeNodeInfoService>},
    {ClassId::CompilerObjectCatalog, "cCompilerObjectCatalog", PerProcess, Create<cCompilerObjectCatalog>},
    {ClassId::XmlNodeCatalog, "cXmlNodeCatalog", PerProcess, Create<cXmlNodeCatalog>},
    {ClassId::XmlNodeCatalog12, "cXmlNodeCatalog12", PerProcess, Create<cXmlNodeCatalog12>},
    {ClassId::CodeNodeCatalog, "cCodeNodeCatalog", PerProcess, Create<cCodeNodeCatalog>},
    {ClassId::CodeNodeCatalog12, "cCodeNodeCatalog12", PerProcess, Create<cCodeNodeCatalog12>},
    {ClassId::DeclarationCatalog, "cDeclarationCatalog", PerProcess, Create<cDeclarationCatalog>},
    {ClassId::DocumentLoader, "cDocumentLoader", PerProcess, Create<cDocumentLoader>},
    {ClassId::PathResolver, "cPathResolver", PerProcess, Create<cPathResolver>},

    // Services of one compile
    {ClassId::VersionSelector, "cVersionSelector", PerContext, Create<cVersionSelector>},
    {ClassId::TransactionManager, "cTransactionManager", PerContext, Create<cTransactionManager>},
    {ClassId::ClassLibrary, "cClassLibrary", PerContext, Create<cClassLibrary>},
    {ClassId::ClassLibraryProxy, "cClassLibraryProxy", PerContext, Create<cClassLibraryProxy>},
    {ClassId::SymbolTable, "cSymbolTable", PerContext, Create<cSymbolTable>},
    {ClassId::Compiler, "cCompiler", PerContext, Create<cCompiler>},
    {ClassId::Compiler12, "cCompiler12", PerContext, Create<cCompiler12>},
    {ClassId::CompileErrors, "cCompileErrors", PerContext, Create<cCompileErrors>},
    {ClassId::Constant, "cConstant", PerContext, Create<cConstant>},
    {ClassId::Symbol, "cSymbol", PerContext, Create<cSymbol>},
    {ClassId::ClassScript, "cClassScript", PerContext, Create<cClassScript>},
    {ClassId::ClassScript12, "cClassScript12", PerContext, Create<cClassScript12>},
    {ClassId::ScriptLexer, "cScriptLexer", PerContext, Create<cScriptLexer>},
    {ClassId::Lexer, "cLexer", PerContext, Create<cLexer>},
    {ClassId::NamedValueSet, "cNamedValueSet", PerContext, Create<cNamedValueSet>},

    // Scopes and declaration records
    {ClassId::Scope, "cScope", PerRequest, Create<cScope>},
    {ClassId::MessageDeclaration, "cMessageDeclaration", PerRequest, Create<cMessageDeclaration>},
    {ClassId::MemberDeclaration, "cMemberDeclaration", PerRequest, Create<cMemberDeclaration>},
    {ClassId::MemberDeclaration12, "cMemberDeclaration12", PerRequest, Create<cMemberDeclaration12>},
    {ClassId::ClassDeclaration, "cClassDeclaration", PerRequest, Create<cClassDeclaration>},
    {ClassId::ObjectDeclaration, "cObjectDeclaration", PerRequest, Create<cObjectDeclaration>},
    {ClassId::BitmapDeclaration, "cBitmapDeclaration", PerRequest, Create<cBitmapDeclaration>},
    {ClassId::BitmapDeclaration12, "cBitmapDeclaration12", PerRequest, Create<cBitmapDeclaration12>},
    {ClassId::FileDeclaration, "cFileDeclaration", PerRequest, Create<cFileDeclaration>},
    {ClassId::ViewDeclaration, "cViewDeclaration", PerRequest, Create<cViewDeclaration>},

    // The document and its elements
    {ClassId::XmlDocument, "cXmlDocument", PerRequest, Create<cXmlDocument>},
    {ClassId::XmlNode_BEGIN_STREAM, "cXmlNode_BEGIN_STREAM", PerRequest, Create<cXmlNode_BEGIN_STREAM>},
    {ClassId::XmlNode_BITMAP_DECLARE, "cXmlNode_BITMAP_DECLARE", PerRequest, Create<cXmlNode_BITMAP_DECLARE>},
    {ClassId::XmlNode_BITMAP_DECLARE12, "cXmlNode_BITMAP_DECLARE12", PerRequest, Create<cXmlNode_BITMAP_DECLARE12>},
    {ClassId::XmlNode_CLASS_DECLARE, "cXmlNode_CLASS_DECLARE", PerRequest, Create<cXmlNode_CLASS_DECLARE>},
    {ClassId::XmlNode_CODE, "cXmlNode_CODE", PerRequest, Create<cXmlNode_CODE>},
    {ClassId::XmlNode_END_STREAM, "cXmlNode_END_STREAM", PerRequest, Create<cXmlNode_END_STREAM>},
    {ClassId::XmlNode_FILE, "cXmlNode_FILE", PerRequest, Create<cXmlNode_FILE>},
    {ClassId::XmlNode_FILE12, "cXmlNode_FILE12", PerRequest, Create<cXmlNode_FILE12>},
    {ClassId::XmlNode_ZEML, "cXmlNode_ZEML", PerRequest, Create<cXmlNode_ZEML>},
    {ClassId::XmlNode_MATERIAL, "cXmlNode_MATERIAL", PerRequest, Create<cXmlNode_MATERIAL>},
    {ClassId::XmlNode_MESSAGE, "cXmlNode_MESSAGE", PerRequest, Create<cXmlNode_MESSAGE>},
    {ClassId::XmlNode_OBJECT_DECLARE, "cXmlNode_OBJECT_DECLARE", PerRequest, Create<cXmlNode_OBJECT_DECLARE>},
    {ClassId::XmlNode_PARAMETER, "cXmlNode_PARAMETER", PerRequest, Create<cXmlNode_PARAMETER>},
    {ClassId::XmlNode_PARAMETER12, "cXmlNode_PARAMETER12", PerRequest, Create<cXmlNode_PARAMETER12>},
    {ClassId::XmlNode_TEMPLATE, "cXmlNode_TEMPLATE", PerRequest, Create<cXmlNode_TEMPLATE>},
    {ClassId::XmlNode_VIEW_DECLARE, "cXmlNode_VIEW_DECLARE", PerRequest, Create<cXmlNode_VIEW_DECLARE>},
    {ClassId::XmlNode_MEMBER, "cXmlNode_MEMBER", PerRequest, Create<cXmlNode_MEMBER>},
    {ClassId::XmlNode_MEMBER12, "cXmlNode_MEMBER12", PerRequest, Create<cXmlNode_MEMBER12>},

    // Code nodes
    {ClassId::CodeNode_BLOCK, "cCodeNode_BLOCK", PerRequest, Create<cCodeNode_BLOCK>},
    {ClassId::CodeNode_BREAK, "cCodeNode_BREAK", PerRequest, Create<cCodeNode_BREAK>},
    {ClassId::CodeNode_RETURN, "cCodeNode_RETURN", PerRequest, Create<cCodeNode_RETURN>},
    {ClassId::CodeNode_IF, "cCodeNode_IF", PerRequest, Create<cCodeNode_IF>},
    {ClassId::CodeNode_LOOP, "cCodeNode_LOOP", PerRequest, Create<cCodeNode_LOOP>},
    {ClassId::CodeNode_SUPER, "cCodeNode_SUPER", PerRequest, Create<cCodeNode_SUPER>},
    {ClassId::CodeNode_CALL, "cCodeNode_CALL", PerRequest, Create<cCodeNode_CALL>},
    {ClassId::CodeNode_CALL12, "cCodeNode_CALL12", PerRequest, Create<cCodeNode_CALL12>},
    {ClassId::CodeNode_ASSIGN, "cCodeNode_ASSIGN", PerRequest, Create<cCodeNode_ASSIGN>},
    {ClassId::CodeNode_OPERATOR, "cCodeNode_OPERATOR", PerRequest, Create<cCodeNode_OPERATOR>},
    {ClassId::CodeNode_OPERATOR12, "cCodeNode_OPERATOR12", PerRequest, Create<cCodeNode_OPERATOR12>},
    {ClassId::CodeNode_UNARY, "cCodeNode_UNARY", PerRequest, Create<cCodeNode_UNARY>},
    {ClassId::CodeNode_UNARY12, "cCodeNode_UNARY12", PerRequest, Create<cCodeNode_UNARY12>},
    {ClassId::CodeNode_TERM, "cCodeNode_TERM", PerRequest, Create<cCodeNode_TERM>},
    {ClassId::CodeNode_TERM12, "cCodeNode_TERM12", PerRequest, Create<cCodeNode_TERM12>},
    {ClassId::CodeNode_ARRAYITEM, "cCodeNode_ARRAYITEM", PerRequest, Create<cCodeNode_ARRAYITEM>},
    {ClassId::CodeNode_REDIM, "cCodeNode_REDIM", PerRequest, Create<cCodeNode_REDIM>},
    {ClassId::CodeNode_DOWHILE, "cCodeNode_DOWHILE", PerRequest, Create<cCodeNode_DOWHILE>},
    {ClassId::CodeNode_SWITCH, "cCodeNode_SWITCH", PerRequest, Create<cCodeNode_SWITCH>},

    // Simple elements
    {ClassId::SimpleZEMLNodeIMG, "cSimpleZEMLNodeIMG", PerRequest, Create<cSimpleZEMLNodeIMG>},
    {ClassId::SimpleZEMLNodeTIMER, "cSimpleZEMLNodeTIMER", PerRequest, Create<cSimpleZEMLNodeTIMER>},
    {ClassId::SimpleZEMLNodeBACKGROUND, "cSimpleZEMLNodeBACKGROUND", PerRequest, Create<cSimpleZEMLNodeBACKGROUND>},
    {ClassId::SimpleZEMLNodeBROWSER_EVENT, "cSimpleZEMLNodeBROWSER_EVENT", PerRequest,
     Create<cSimpleZEMLNodeBROWSER_EVENT>},
    {ClassId::SimpleZEMLNodeBGEVENT, "cSimpleZEMLNodeBGEVENT", PerRequest, Create<cSimpleZEMLNodeBGEVENT>},
    {ClassId::SimpleZEMLNodeBACKGROUND12, "cSimpleZEMLNodeBACKGROUND12", PerRequest,
     Create<cSimpleZEMLNodeBACKGROUND12>},
    {ClassId::SimpleZEMLNodeIMG12, "cSimpleZEMLNodeIMG12", PerRequest, Create<cSimpleZEMLNodeIMG12>},
    {ClassId::SimpleZEMLNodeBGEVENT12, "cSimpleZEMLNodeBGEVENT12", PerRequest, Create<cSimpleZEMLNodeBGEVENT12>},
    {ClassId::SimpleZEMLNodeTIMER12, "cSimpleZEMLNodeTIMER12", PerRequest, Create<cSimpleZEMLNodeTIMER12>},
    {ClassId::SimpleZEMLNodeBROWSER_EVENT12, "cSimpleZEMLNodeBROWSER_EVENT12", PerRequest,
     Create<cSimpleZEMLNodeBROWSER_EVENT12>},
};

}  // namespace

std::span<const tClassInfo> ClassTable() {
    return kClasses;
}

}  // namespace gelvan
