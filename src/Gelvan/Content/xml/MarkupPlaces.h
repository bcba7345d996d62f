#pragma once

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/sax/Locator.hpp>

#include "compiler/job/CompileErrors.h"
#include "framework/values/WString.h"

namespace gelvan {

// Follows a parse, behind the document handler, to learn where in the file the text between two pieces of markup
// begins. The parser tells the handler only where each piece ends, and counts the markers of a CDATA section there.
class cMarkupPlaces final : public xercesc::XMLDocumentHandler {
public:
    void SetLocator(const xercesc::Locator* locator) { m_locator = locator; }

    // Where the text since the last piece of markup begins.
    tSourcePosition GetTextStart() const { return m_textStarted ? m_textStart : m_markupEnd; }
    // Where that text ends, and so the tag that follows it begins. Entities in it are counted as what they stand for.
    tSourcePosition GetTagStart() const { return m_textStarted ? m_textEnd : m_markupEnd; }

    void docCharacters(const XMLCh* text, XMLSize_t length, bool isCdata) override;
    void docComment(const XMLCh*) override { MarkupEnded(); }
    void docPI(const XMLCh*, const XMLCh*) override { MarkupEnded(); }
    void endDocument() override {}
    void endElement(const xercesc::XMLElementDecl&, unsigned, bool, const XMLCh*) override { MarkupEnded(); }
    void endEntityReference(const xercesc::XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool isCdata) override {
        docCharacters(text, length, isCdata);
    }
    void resetDocument() override { m_markupEnd = m_textStart = m_textEnd = {1, 1}; }
    void startDocument() override {}
    void startElement(const xercesc::XMLElementDecl&, unsigned, const XMLCh*,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>&, XMLSize_t, bool, bool) override {
        MarkupEnded();
    }
    void startEntityReference(const xercesc::XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*) override {}

private:
    tSourcePosition Here() const;
    void MarkupEnded() {
        m_markupEnd = Here();
        m_textStarted = false;
    }

    const xercesc::Locator* m_locator = nullptr;
    tSourcePosition m_markupEnd{1, 1};
    tSourcePosition m_textStart{1, 1};
    tSourcePosition m_textEnd{1, 1};
    bool m_textStarted = false;
};

}  // namespace gelvan
