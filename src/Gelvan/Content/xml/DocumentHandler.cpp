#include "xml/DocumentHandler.h"

#include <xercesc/sax/AttributeList.hpp>

#include "compiler/job/CompileErrors.h"
#include "framework/XmlParserService.h"
#include "framework/objects/Services.h"
#include "xml/VersionSelector.h"

namespace gelvan {
namespace {

constexpr cWStringView kPublicId = u"+//Vellastrom//Vellastrom Stream Markup Language//US";

// The numbers under which the parser's own diagnostics are reported.
constexpr std::uint16_t kParserWarning = 0x7000;
constexpr std::uint16_t kParserError = 0x1000;
constexpr std::uint16_t kParserFatalError = 0x0000;

// In the count of start tags.
constexpr std::size_t kFirstChildOfRoot = 2;

class cSaxAttributes final : public tAttributeList {
public:
    cSaxAttributes(const xercesc::AttributeList& attributes, tSourcePosition place)
        : m_attributes(attributes), m_place(place) {}

    cWStringView Get(const char16_t* name) const override {
        const XMLCh* value = m_attributes.getValue(name);
        return value ? value : u"";
    }
    bool Has(const char16_t* name) const override { return m_attributes.getValue(name) != nullptr; }
    tSourcePosition GetPlace() const override { return m_place; }

private:
    const xercesc::AttributeList& m_attributes;
    tSourcePosition m_place;
};

bool EndsTheParse(tErrorID failure) {
    return failure == errors::InternalParserError || failure == errors::ApplicationError ||
           failure == errors::UnimplementedXmlNode;
}

}  // namespace

cDocumentHandler::cDocumentHandler(platform::XmlParser& parser, std::span<const std::uint8_t> dtd, bool dynamicBlock,
                                   cSourceColumns* columns)
    : m_parser(parser), m_diagnostics(GetService<cCompileErrors>()), m_dtd(dtd), m_dynamicBlock(dynamicBlock) {
    m_places.SetColumns(columns);
    parser.setErrorHandler(this);
    parser.setDocumentHandler(this);
    parser.setEntityResolver(this);
    parser.setDTDHandler(this);
    parser.installAdvDocHandler(&m_places);
}

void cDocumentHandler::startDocument() {
    m_document = CreateInstance<cXmlDocument>();
    m_openElements.PushFront(m_document.Get());
    m_openPlaces.assign(1, tSourcePosition{});
    m_diagnostics.SetElementPlace({});
}

void cDocumentHandler::endDocument() {
    m_openElements.RemoveFirst();
    m_openPlaces.clear();
    m_diagnostics.SetElementPlace({});
    if (!m_dynamicBlock) CheckStreamFrame();
}

// Our DTD demands this too, but a document may bring its own, and no player can read a stream without it.
void cDocumentHandler::CheckStreamFrame() {
    if (!m_beginsWithHeader || m_hasLateHeader) {
        m_diagnostics.ReportRecord(kParserError, u"the document must begin with its one element 'BEGIN_STREAM'");
    }
    if (!GetService<cVersionSelector>().GetStreamEnd()) {
        m_diagnostics.ReportRecord(kParserError, u"the document must end with an element 'END_STREAM'");
    }
}

void cDocumentHandler::startElement(const XMLCh* name, xercesc::AttributeList& attributes) {
    ++m_elementCount;
    const cSaxAttributes tag(attributes, m_places.GetTagStart());
    if (m_skippedDepth != 0 || !OpenElement(name, tag)) ++m_skippedDepth;
}

// False when the element is dropped. What is reported meanwhile stands at its start tag.
bool cDocumentHandler::OpenElement(cWStringView element, const tAttributeList& attributes) {
    FlushText();
    m_diagnostics.SetElementPlace(attributes.GetPlace());
    const bool opened = OpenChild(element, attributes);
    if (opened) m_openPlaces.push_back(attributes.GetPlace());
    m_diagnostics.SetElementPlace(m_openPlaces.back());
    return opened;
}

bool cDocumentHandler::OpenChild(cWStringView element, const tAttributeList& attributes) {
    if (m_dynamicBlock && (element == u"BEGIN_STREAM" || element == u"TEMPLATE")) {
        m_diagnostics.Report(errors::TagInDynamicBlock, element);
        return false;
    }
    if (element == u"BEGIN_STREAM") {
        (m_elementCount == kFirstChildOfRoot ? m_beginsWithHeader : m_hasLateHeader) = true;
        // The version decides which class the element's own node has.
        SelectVersion(attributes.Get(u"version"));
    }
    if (element == u"END_STREAM") m_document->SetEndMark();

    const std::uint32_t errorsBefore = m_diagnostics.GetErrorCount();
    try {
        m_openElements.PushFront(&m_openElements.GetFirst()->CreateChild(element, attributes));
        return true;
    } catch (const tErrorID& failure) {
        if (EndsTheParse(failure)) throw;
        const bool isSkip = failure == errors::SkipPushedNode || failure == errors::SkipUnpushedNode;
        // The compile must not succeed without the element and without a word.
        if (!isSkip && m_diagnostics.GetErrorCount() == errorsBefore) m_diagnostics.Report(failure);
        return false;
    }
}

void cDocumentHandler::SelectVersion(cWStringView version) {
    auto& selector = GetService<cVersionSelector>();
    if (selector.SetVersion(version)) return;
    m_diagnostics.Report(errors::InvalidStreamVersion, version.empty() ? u"no version specified" : version);
    selector.SetVersion(u"1.1");
}

void cDocumentHandler::endElement(const XMLCh* name) {
    if (m_skippedDepth != 0) {
        --m_skippedDepth;
        return;
    }
    FlushText();
    m_openElements.GetFirst()->EndElement(name);
    m_openElements.RemoveFirst();
    m_openPlaces.pop_back();
    m_diagnostics.SetElementPlace(m_openPlaces.back());
}

void cDocumentHandler::characters(const XMLCh* text, XMLSize_t length) {
    if (m_skippedDepth == 0) m_text.append(text, length);
}

void cDocumentHandler::FlushText() {
    if (m_text.empty()) return;
    m_openElements.GetFirst()->AddText(m_text, m_places.GetTextOrigins());
    m_text.clear();
}

xercesc::InputSource* cDocumentHandler::resolveEntity(const XMLCh* publicId, const XMLCh*) {
    // Only the DOCTYPE gets an answer. The parser opens nothing by itself, so any other external entity is an error.
    if (!m_parser.TakeDtdRequest()) return nullptr;

    if (!publicId || publicId != kPublicId) m_diagnostics.Report(errors::UnrecognizedPublicId, kPublicId);
    return m_parser.NewDtdSource(m_dtd);
}

void cDocumentHandler::warning(const xercesc::SAXParseException& exception) {
    ReportParserDiagnostic(kParserWarning, exception);
}

void cDocumentHandler::error(const xercesc::SAXParseException& exception) {
    ReportParserDiagnostic(kParserError, exception);
}

void cDocumentHandler::fatalError(const xercesc::SAXParseException& exception) {
    ReportParserDiagnostic(kParserFatalError, exception);
}

void cDocumentHandler::ReportParserDiagnostic(std::uint16_t number, const xercesc::SAXParseException& exception) {
    // The parser's places are the document's.
    const tSourcePosition place = m_places.FromParser({static_cast<std::uint32_t>(exception.getLineNumber()),
                                                       static_cast<std::uint32_t>(exception.getColumnNumber())},
                                                      exception.getSystemId());
    m_diagnostics.ReportRecord(number, FromPointer(exception.getMessage()), {place, place});
}

}  // namespace gelvan
