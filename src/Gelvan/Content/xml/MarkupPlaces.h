#pragma once

#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/sax/Locator.hpp>

#include <vector>

#include "compiler/script/ScriptPlaces.h"
#include "framework/values/WString.h"
#include "xml/SourceColumns.h"

namespace gelvan {

// Follows a parse, behind the document handler, to learn where in the file the text between two tags begins. The
// parser tells the handler only where each piece of markup ends, and counts the markers of a CDATA section there. A
// comment or a processing instruction inside the text leaves it in stretches, each with a place of its own, and so
// do a line break that a character reference stands for and what an entity stands for: the line goes on behind the
// reference in the file.
class cMarkupPlaces final : public xercesc::XMLDocumentHandler {
public:
    void SetLocator(const xercesc::Locator* locator) { m_locator = locator; }
    // The characters of the document, which put its places right when a diagnostic reports one; they outlive the
    // parse. Without them the places stay the parser's.
    void SetColumns(cSourceColumns* columns) { m_columns = columns; }
    // A place that the parser gives, to be put in characters when it is one in the document and not in another
    // entity.
    tSourcePosition FromParser(tSourcePosition place, const XMLCh* entity) const;

    // Where the stretches of the text since the last tag begin; at least one.
    tTextOrigins GetTextOrigins() const {
        if (m_origins.empty()) return {&m_noText, 1};
        return m_origins;
    }
    // Where that text ends, and so the tag that follows it begins. A character reference in it counts as the
    // character that it stands for until a diagnostic puts the place right (see cSourceColumns); an entity's reference
    // counts as its own characters.
    tSourcePosition GetTagStart() const { return m_inStretch ? m_textEnd : m_markupEnd; }

    void docCharacters(const XMLCh* text, XMLSize_t length, bool isCdata) override;
    void docComment(const XMLCh*) override { MarkupEnded(); }
    void docPI(const XMLCh*, const XMLCh*) override { MarkupEnded(); }
    void endDocument() override {}
    void endElement(const xercesc::XMLElementDecl&, unsigned, bool, const XMLCh*) override { TagEnded(); }
    void endEntityReference(const xercesc::XMLEntityDecl&) override;
    // The document handler keeps none of it, so it only moves the place on.
    void ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool isCdata) override;
    void resetDocument() override;
    void startDocument() override;
    void startElement(const xercesc::XMLElementDecl&, unsigned, const XMLCh*,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>&, XMLSize_t, bool, bool) override {
        TagEnded();
    }
    void startEntityReference(const xercesc::XMLEntityDecl& entity) override;
    void XMLDecl(const XMLCh* version, const XMLCh*, const XMLCh*, const XMLCh*) override;

private:
    tSourcePosition Here() const;
    void StartStretch();
    void AddCharacters(cWStringView text, bool isCdata, TextKind kind, bool newStretch);
    void Count(cWStringView text, bool isReplacement);
    void MarkupEnded() {
        m_markupEnd = Here();
        m_inStretch = false;
    }
    // The document handler has taken the text before the tag.
    void TagEnded() {
        MarkupEnded();
        m_origins.clear();
        m_textLength = 0;
        m_noText.place = m_markupEnd;
    }

    const xercesc::Locator* m_locator = nullptr;
    cSourceColumns* m_columns = nullptr;
    cWString m_document;  // the parser's name for it
    tSourcePosition m_markupEnd{1, 1};
    tSourcePosition m_textEnd{1, 1};
    std::vector<tTextOrigin> m_origins;  // of the text since the last tag
    std::size_t m_textLength = 0;        // of that text
    tTextOrigin m_noText{0, {1, 1}};
    bool m_inStretch = false;             // characters since the last piece of markup
    bool m_afterCdata = false;            // and the last of them in a CDATA section
    TextKind m_kind = TextKind::Written;  // and what the last of them are
    unsigned m_entityDepth = 0;           // of the entities whose text is being read
    tSourcePosition m_behindReference;    // of the outermost of them
};

}  // namespace gelvan
