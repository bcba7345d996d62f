#include "xml/MarkupPlaces.h"

#include <xercesc/framework/XMLEntityDecl.hpp>

namespace gelvan {
namespace {

// "<![CDATA[" and "]]>" around the text of a section.
constexpr std::uint32_t kCdataOpening = 9;
constexpr std::uint32_t kCdataClosing = 3;

}  // namespace

tSourcePosition cMarkupPlaces::Here() const {
    if (!m_locator) return {};
    return FromParser({static_cast<std::uint32_t>(m_locator->getLineNumber()),
                       static_cast<std::uint32_t>(m_locator->getColumnNumber())},
                      m_locator->getSystemId());
}

tSourcePosition cMarkupPlaces::FromParser(tSourcePosition place, const XMLCh* entity) const {
    if (!m_columns || !entity || m_document != entity) return place;
    return cSourceColumns::FromParser(place.line, place.column);
}

void cMarkupPlaces::startDocument() {
    if (m_locator && m_locator->getSystemId()) m_document = m_locator->getSystemId();
}

// Only a declaration can make the document one of version 1.1, whose line breaks are more.
void cMarkupPlaces::XMLDecl(const XMLCh* version, const XMLCh*, const XMLCh*, const XMLCh*) {
    if (m_columns && version && cWStringView(version) == u"1.1") m_columns->SetXml11();
}

void cMarkupPlaces::resetDocument() {
    m_markupEnd = m_textEnd = {1, 1};
    m_origins.clear();
    m_textLength = 0;
    m_noText = {0, {1, 1}};
    m_inStretch = false;
    m_afterCdata = false;
    m_kind = TextKind::Written;
    m_entityDepth = 0;
}

// The parser hands over the characters of a reference at the head of the next piece, so a line break there that the
// file does not have is one that a reference stands for. What an entity stands for comes between its start and end.
void cMarkupPlaces::docCharacters(const XMLCh* text, XMLSize_t length, bool isCdata) {
    bool newStretch = !m_inStretch;
    StartStretch();
    cWStringView characters(text, length);
    if (m_entityDepth != 0) {
        AddCharacters(characters, isCdata, TextKind::Entity, newStretch);
        return;
    }

    const auto lineBreaks = static_cast<std::uint32_t>(std::ranges::count(characters, u'\n'));
    if (!isCdata && characters.starts_with(u'\n') && m_textEnd.line + lineBreaks > Here().line) {
        AddCharacters(characters.substr(0, 1), false, TextKind::Replacement, newStretch);
        characters.remove_prefix(1);
        newStretch = false;
    }
    if (!characters.empty()) AddCharacters(characters, isCdata, TextKind::Written, newStretch);
}

// A CDATA section begins a stretch of its own, and so does the text behind one, since the characters of its markers
// are none of the text's. What an entity stands for takes none of the file's columns.
void cMarkupPlaces::AddCharacters(cWStringView text, bool isCdata, TextKind kind, bool newStretch) {
    newStretch = newStretch || isCdata || m_afterCdata || kind != m_kind;
    const bool inFile = kind != TextKind::Entity;
    if (isCdata && inFile) m_textEnd.column += kCdataOpening;
    if (newStretch) m_origins.push_back({m_textLength, m_textEnd, kind});
    m_textLength += text.size();
    if (inFile) Count(text, kind == TextKind::Replacement);
    if (isCdata && inFile) m_textEnd.column += kCdataClosing;
    m_afterCdata = isCdata;
    m_kind = kind;
}

void cMarkupPlaces::ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool isCdata) {
    StartStretch();
    if (m_entityDepth != 0) return;
    if (isCdata) m_textEnd.column += kCdataOpening;
    Count(cWStringView(text, length), false);
    if (isCdata) m_textEnd.column += kCdataClosing;
}

// The text behind the reference of an entity goes on behind it in the file, whatever the entity stands for.
void cMarkupPlaces::startEntityReference(const xercesc::XMLEntityDecl& entity) {
    if (m_entityDepth++ != 0) return;
    StartStretch();
    m_textEnd.column += CountColumns(cWStringView(entity.getName())) + 2;  // '&' and ';'
    m_behindReference = m_textEnd;
}

void cMarkupPlaces::endEntityReference(const xercesc::XMLEntityDecl&) {
    if (--m_entityDepth != 0) return;
    m_textEnd = m_behindReference;
    m_inStretch = true;
    m_kind = TextKind::Entity;  // so that the text behind begins a stretch, though the entity stands for nothing
}

void cMarkupPlaces::StartStretch() {
    if (m_inStretch) return;
    m_textEnd = m_markupEnd;
    m_inStretch = true;
    m_afterCdata = false;
    m_kind = TextKind::Written;
}

void cMarkupPlaces::Count(cWStringView text, bool isReplacement) {
    if (isReplacement) {
        m_textEnd.column += CountColumns(text);
        return;
    }
    for (std::size_t lineBreak; (lineBreak = text.find(u'\n')) != cWStringView::npos;) {
        m_textEnd = m_textEnd.LineStart(m_textEnd.line + 1);
        text.remove_prefix(lineBreak + 1);
    }
    m_textEnd.column += CountColumns(text);
}

}  // namespace gelvan
