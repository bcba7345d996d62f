#include "XMLParsing/SAXCheckXML.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/StepTrace.h>
#include <platform/Files.h>
#include <platform/Registry.h>
#include <platform/Text.h>
#include <platform/XmlParser.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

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

// A validating parser with its handler, which stands our DTD in for the one that the DOCTYPE names.
class CSAXCheckXML final : xercesc::HandlerBase {
public:
    CSAXCheckXML() {
        m_parser.setValidationScheme(xercesc::SAXParser::Val_Always);
        m_parser.setExitOnFirstFatalError(true);
        m_parser.setValidationConstraintFatal(true);
        m_parser.setDoSchema(false);
        m_parser.setDocumentHandler(this);
        m_parser.setErrorHandler(this);
        m_parser.setEntityResolver(this);
        m_parser.setDTDHandler(this);
    }

    void Validate(platform::ByteSpan content) {
        xercesc::MemBufInputSource source(content.data(), content.size(), "ZEML");
        source.setCopyBufToStream(false);
        m_parser.parse(source);
    }

private:
    // Null refuses the entity, which the parser reports as an error.
    xercesc::InputSource* resolveEntity(const XMLCh*, const XMLCh*) override {
        if (!m_parser.TakeDtdRequest()) return nullptr;
        m_dtd = LoadDtd();
        return m_parser.NewDtdSource(m_dtd);
    }

    void error(const xercesc::SAXParseException& problem) override { fatalError(problem); }

    void fatalError(const xercesc::SAXParseException& problem) override {
        const std::u16string_view message = problem.getMessage() ? problem.getMessage() : u"";
        WmxThrow(SceneError::InvalidSyntax, problem.getLineNumber(), problem.getColumnNumber(), message);
    }

    platform::Bytes m_dtd;
    platform::XmlParser m_parser;
};

}  // namespace

void ZEMLSyntaxicalCheck(platform::ByteSpan content) {
    static const CXmlPlatform xmlPlatform;
    try {
        CSAXCheckXML().Validate(content);
    } catch (const platform::XmlLimitError&) {
        WmxThrow(SceneError::InvalidSyntax, 0, 0, std::u16string_view(u"the DOCTYPE expands to more than is allowed"));
    } catch (const xercesc::OutOfMemoryException&) {
        WmxThrowMemoryException();
    } catch (const xercesc::XMLException& problem) {
        WmxThrow(SceneError::InvalidSyntax, 0, 0, std::u16string_view(problem.getMessage()));
    }
}
