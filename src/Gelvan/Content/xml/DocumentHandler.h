#pragma once

#include <xercesc/sax/HandlerBase.hpp>

#include <span>
#include <vector>

#include "xml/MarkupPlaces.h"
#include "xml/XmlDocument.h"

namespace platform {
class XmlParser;
}

namespace gelvan {

// Hears one parse and builds the document's tree of nodes from it. It decides which failures drop an element with all
// that is inside it and which end the parse, passes the parser's own diagnostics on, and stands our DTD in for
// whichever one the document names.
class cDocumentHandler final : public xercesc::HandlerBase {
public:
    // Installs itself on the parser. The DTD's text must outlive the parse. Without the document's characters its
    // columns are the parser's, in UTF-16 units; with them, the declaration tells them the document's version.
    cDocumentHandler(platform::XmlParser& parser, std::span<const std::uint8_t> dtd, bool dynamicBlock,
                     cSourceColumns* columns = nullptr);
    // The diagnostics of a later phase have other places, or none.
    ~cDocumentHandler() override { m_diagnostics.SetElementPlace({}); }

    // Null until the parse has started.
    const tInterfacePtr<cXmlDocument>& GetDocument() const { return m_document; }

    void setDocumentLocator(const xercesc::Locator* locator) override { m_places.SetLocator(locator); }
    void startDocument() override;
    void endDocument() override;
    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override;
    void endElement(const XMLCh* name) override;
    void characters(const XMLCh* text, XMLSize_t length) override;
    xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;
    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;

private:
    bool OpenElement(cWStringView element, const tAttributeList& attributes);
    bool OpenChild(cWStringView element, const tAttributeList& attributes);
    void SelectVersion(cWStringView version);
    void CheckStreamFrame();
    void FlushText();
    void ReportParserDiagnostic(std::uint16_t number, const xercesc::SAXParseException& exception);

    platform::XmlParser& m_parser;
    cCompileErrors& m_diagnostics;
    std::span<const std::uint8_t> m_dtd;
    bool m_dynamicBlock;

    tInterfacePtr<cXmlDocument> m_document;
    tPtrList<cXmlNode> m_openElements;  // the innermost first, the document last
    // Where their start tags are, the innermost last, the document's none first. What the handler does for an
    // element, its diagnostics stand there.
    std::vector<tSourcePosition> m_openPlaces;
    std::size_t m_skippedDepth = 0;  // how many elements are open inside and including one that was dropped
    cWString m_text;                 // since the last tag; the parser hands it over in pieces
    cMarkupPlaces m_places;
    std::size_t m_elementCount = 0;
    bool m_beginsWithHeader = false;
    bool m_hasLateHeader = false;
};

}  // namespace gelvan
