#include "XMLParsing/SAXCheckXML.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/StepTrace.h>
#include <platform/Files.h>
#include <platform/Registry.h>
#include <platform/Text.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>

namespace {

constexpr std::string_view kDtdKey = "Software\\Vellastrom\\corvath Evaluation Edition\\Gelvan\\DTD";
constexpr std::string_view kDtdFolderVariable = "%dtdpath%";

// Keeps the parser library started; it counts its users.
struct CXmlPlatform : platform::NonCopyable {
    CXmlPlatform() {
        try {
            xercesc::XMLPlatformUtils::Initialize();
        } catch (const xercesc::XMLException&) {
            WmxThrow(SceneError::CannotOpenFile);
        }
    }
    ~CXmlPlatform() { xercesc::XMLPlatformUtils::Terminate(); }
};

std::string GetRegDTDPath() {
    return WmxTraced(__FILE__, [](CStepTrace& trace) {
        trace.Step(__LINE__, "Reading Dtd path in registry");
        const platform::RegistryKey key(HKEY_LOCAL_MACHINE, kDtdKey);
        const auto folder = key.String("Path");
        const auto fileName = key.String("ZEMLFileName");
        if (!folder || !fileName) WmxThrow(ToResult(SystemError::FileNotFound));

        std::string path = platform::ToLower(*fileName);
        const auto variable = path.find(kDtdFolderVariable);
        if (variable != path.npos) path.replace(variable, kDtdFolderVariable.size(), *folder);
        return path;
    });
}

platform::Bytes LoadDtd() {
    const std::string path = GetRegDTDPath();
    return WmxTraced(__FILE__, [&](CStepTrace& trace) {
        trace.Step(__LINE__, "Loading DTD");
        platform::Bytes dtd;
        if (const HRESULT result = platform::ReadFile(path, dtd); Failed(result)) WmxThrow(result);
        return dtd;
    });
}

// A validating parser that is its own handler. An entity resolver is not told what an entity is for; only the parser
// knows when it is the DOCTYPE's turn.
class CSAXCheckXML final : xercesc::SAXParser {
public:
    CSAXCheckXML() {
        setValidationScheme(Val_Always);
        setExitOnFirstFatalError(true);
        setValidationConstraintFatal(true);
        setDoSchema(false);
        setDisableDefaultEntityResolution(true);
        setSecurityManager(&m_expansionLimit);
        setErrorHandler(&m_handler);
        setEntityResolver(&m_handler);
        setDTDHandler(&m_handler);
    }

    void Validate(platform::ByteSpan content) {
        xercesc::MemBufInputSource source(content.data(), content.size(), "ZEML");
        source.setCopyBufToStream(false);
        parse(source);
    }

private:
    struct CHandler final : xercesc::HandlerBase {
        // Null refuses the entity, which the parser reports as an error. It takes over a source.
        xercesc::InputSource* resolveEntity(const XMLCh*, const XMLCh*) override {
            if (!std::exchange(dtdIsNext, false)) return nullptr;
            dtd = LoadDtd();
            return std::make_unique<xercesc::MemBufInputSource>(dtd.data(), dtd.size(), "DTD").release();
        }

        void error(const xercesc::SAXParseException& problem) override { fatalError(problem); }

        void fatalError(const xercesc::SAXParseException& problem) override {
            const std::u16string_view message = problem.getMessage() ? problem.getMessage() : u"";
            WmxThrow(SceneError::InvalidSyntax, problem.getLineNumber(), problem.getColumnNumber(), message);
        }

        bool dtdIsNext = false;
        platform::Bytes dtd;
    };

    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh*, const XMLCh*, bool hasInternalSubset,
                     bool hasExternalSubset) override {
        m_namesDtd = hasExternalSubset;
        m_handler.dtdIsNext = m_namesDtd && !hasInternalSubset;
    }

    void endIntSubset() override { m_handler.dtdIsNext = m_namesDtd; }

    CHandler m_handler;
    xercesc::SecurityManager m_expansionLimit;
    bool m_namesDtd = false;
};

}  // namespace

void ZEMLSyntaxicalCheck(platform::ByteSpan content) {
    static const CXmlPlatform xmlPlatform;
    try {
        CSAXCheckXML().Validate(content);
    } catch (const xercesc::OutOfMemoryException&) {
        WmxThrowMemoryException();
    } catch (const xercesc::XMLException& problem) {
        WmxThrow(SceneError::InvalidSyntax, 0, 0, std::u16string_view(problem.getMessage()));
    }
}
