#include "xml/DocumentLoader.h"

#include <platform/Files.h>
#include <platform/Text.h>

#include <xercesc/framework/MemBufInputSource.hpp>

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/ClassScript.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/Settings.h"
#include "framework/XmlParserService.h"
#include "framework/files/FileMapping.h"
#include "framework/files/PathResolver.h"
#include "xml/DocumentHandler.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/declarations/CodeBody.h"

namespace gelvan {
namespace {

using enum ViewAttribute;
constexpr ViewAttribute kResolveOrder[] = {Opacity, Skew, Rotate, Frame, State, X, Y, ScaleX, ScaleY, CenterX, CenterY};

tResult<std::vector<std::uint8_t>> ReadDtd(ValueHandle setting) {
    cFileMapping file;
    const tErrorID status = file.Open(Resolve(GetSettings().GetValueString(setting)));
    // An empty DTD gives no text to hold.
    if (status.Failed()) return file.WasEmpty() ? errors::MemoryFull : status;
    return std::vector<std::uint8_t>(file.Content().begin(), file.Content().end());
}

// One run of the loader's three phases. Each throws when the load cannot go on.
class cLoad {
public:
    // Its diagnostics put their places in the document right by its characters, which it keeps for all its phases.
    cLoad() { m_diagnostics.SetDocumentColumns(&m_columns); }
    ~cLoad() { m_diagnostics.SetDocumentColumns(nullptr); }
    cLoad(const cLoad&) = delete;
    cLoad& operator=(const cLoad&) = delete;

    tInterfacePtr<cXmlDocument> Parse(cWStringView path, std::span<const std::uint8_t> dtd, bool dynamicBlock);
    void CompileScripts();
    void ResolveViews();

private:
    void CompileMethods(const cClassDeclaration& owner);

    cCompileErrors& m_diagnostics = GetService<cCompileErrors>();
    cSymbolTable& m_symbols = GetService<cSymbolTable>();
    platform::Bytes m_content;
    cSourceColumns m_columns;
};

// After an error of its own the parser just stops, and leaves a tree that is built in part.
tInterfacePtr<cXmlDocument> cLoad::Parse(cWStringView path, std::span<const std::uint8_t> dtd, bool dynamicBlock) {
    // Read here, since the parser would take the path for a URL and narrow it by the locale.
    platform::Bytes& content = m_content;
    const std::string file = platform::ToUtf8(path);
    if (const HRESULT read = platform::ReadFile(file, content); read == ToResult(SystemError::FileTooLarge)) {
        const auto stamp = platform::StampOf(file);
        m_diagnostics.Report(errors::ContentTooLarge, stamp ? stamp->size : platform::kDefaultReadLimit + 1,
                             platform::kDefaultReadLimit);
        throw errors::ContentTooLarge;
    } else if (Failed(read)) {
        m_diagnostics.Report(errors::FailedToRetrieveFile, path);
        throw errors::FailedToRetrieveFile;
    }
    xercesc::MemBufInputSource source(content.data(), content.size(), cWString(path).c_str());
    source.setCopyBufToStream(false);

    const auto parser = GetService<cXmlParserService>().CreateParser();
    parser->setValidationScheme(xercesc::SAXParser::Val_Always);
    parser->setDoNamespaces(false);
    parser->setDoSchema(false);
    parser->setExitOnFirstFatalError(true);
    parser->setValidationConstraintFatal(true);
    m_columns = cSourceColumns(content);
    cDocumentHandler handler(*parser, dtd, dynamicBlock, &m_columns);
    try {
        parser->parse(source);
    } catch (const platform::XmlLimitError& limit) {
        // It is the document's size, not that of the element that the parser had come to.
        m_diagnostics.SetElementPlace({});
        m_diagnostics.Report(errors::ContentTooLarge, limit.size, limit.maximum);
        throw errors::ContentTooLarge;
    }

    if (!handler.GetDocument() || !handler.GetDocument()->HasRoot()) throw errors::FatalXmlError;
    return handler.GetDocument();
}

void cLoad::CompileScripts() {
    cClassScript& checker = cCompilerObjectCatalog::GetClassChecker();
    for (cClassDeclaration* declared : m_symbols.GetCurrentScope()->GetClasses()) {
        m_diagnostics.OnCompileClassBegin(declared->GetName());
        m_symbols.SetCurrentClass(*declared);

        const std::uint32_t errorsBefore = m_diagnostics.GetErrorCount();
        m_diagnostics.SetElementPlace(declared->GetPlace());
        checker.SetClass(*declared);
        checker.CheckClass();
        if (m_diagnostics.GetErrorCount() == errorsBefore) CompileMethods(*declared);
        m_diagnostics.OnCompileClassEnd();
    }
    m_diagnostics.SetElementPlace({});
    m_symbols.ClearClassAndMethod();
}

void cLoad::CompileMethods(const cClassDeclaration& owner) {
    for (const auto& method : owner.GetOwnMessages()) {
        tCodeBody* body = method->GetCodeBody();
        if (body && body->IsCompiled()) continue;
        m_diagnostics.OnCompileMethodBegin(method->GetName());
        if (body) body->Compile();
        m_diagnostics.OnCompileMethodEnd();
    }
}

// A view may come before its class, so only now can its members be looked up.
void cLoad::ResolveViews() {
    const cScope& scope = *m_symbols.GetCurrentScope();
    for (const cViewDeclaration* view : scope.GetViews()) {
        if (!view->HasClass()) continue;
        m_diagnostics.SetElementPlace(view->GetPlace());
        const cClassDeclaration* viewClass = scope.FindClass(view->GetClassName());
        if (!viewClass) {
            m_diagnostics.Report(errors::UnknownSymbolInElement, view->GetClassName(), view->GetName());
            break;
        }
        for (const ViewAttribute attribute : kResolveOrder) {
            const cValue value = view->Get(attribute);
            if (value.GetTag() == ValueTag::String && !viewClass->FindMember(value.GetString())) {
                m_diagnostics.Report(errors::UndefinedSymbolInClass, value.GetString(), view->GetClassName());
            }
        }
    }
    m_diagnostics.SetElementPlace({});
}

}  // namespace

tErrorID cDocumentLoader::Start() {
    auto zemlDtd = ReadDtd(settings::DtdZemlFileName);
    if (!zemlDtd) return zemlDtd.Status();
    m_zemlDtd = std::move(zemlDtd).Value();

    // Few installations have one; a compile in the system mode says so when it is missing.
    if (auto systemDtd = ReadDtd(settings::DtdSystemFileName)) m_systemDtd = std::move(systemDtd).Value();
    return errors::NoError;
}

void cDocumentLoader::Stop() {
    m_zemlDtd.reset();
    m_systemDtd.reset();
}

tLoadResult cDocumentLoader::Load(cWStringView sourceName, cWStringView path, bool dynamicBlock) const {
    if (sourceName.empty() || path.empty()) return {errors::InvalidBuildValue};
    auto& symbols = GetService<cSymbolTable>();
    symbols.SelectScope(sourceName);
    if (!symbols.GetCurrentScope()) return {errors::InvalidFunctionCall};
    const auto& dtd = GetService<cClassLibrary>().HasHighIdBase() ? m_systemDtd : m_zemlDtd;
    if (!dtd) return {errors::UnableToInitializeParser};

    auto& diagnostics = GetService<cCompileErrors>();
    diagnostics.OnZEMLParsingBegin();
    // Outside the attempt, so that a diagnostic of a failure still finds the document's characters.
    cLoad load;
    try {
        tLoadResult result{errors::NoError, load.Parse(path, *dtd, dynamicBlock)};
        diagnostics.OnZEMLParsingEnd();
        if (diagnostics.GetErrorCount() != 0) result.status = errors::ParsingErrorsOccurred;

        diagnostics.OnCompileBegin();
        load.CompileScripts();
        load.ResolveViews();
        if (diagnostics.GetErrorCount() != 0 && !result.status.Failed()) result.status = errors::CompileErrorsOccurred;
        diagnostics.OnCompileEnd();
        return result;
    } catch (...) {
        // The parser's exceptions have no common base with ours.
        diagnostics.Report(errors::FatalXmlError);
        diagnostics.OnZEMLParsingEnd();
        return {errors::ParsingErrorsOccurred};
    }
}

bool cDocumentLoader::HasBackground() {
    const cScope* scope = GetService<cSymbolTable>().GetCurrentScope();
    return scope && scope->HasBackground();
}

void cDocumentLoader::SetHasBackground() {
    if (cScope* scope = GetService<cSymbolTable>().GetCurrentScope()) scope->SetHasBackground();
}

}  // namespace gelvan
