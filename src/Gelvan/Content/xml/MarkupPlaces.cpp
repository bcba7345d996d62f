#include "xml/MarkupPlaces.h"

namespace gelvan {
namespace {

// "<![CDATA[" and "]]>" around the text of a section.
constexpr std::uint32_t kCdataOpening = 9;
constexpr std::uint32_t kCdataClosing = 3;

}  // namespace

tSourcePosition cMarkupPlaces::Here() const {
    if (!m_locator) return {};
    return {static_cast<std::uint32_t>(m_locator->getLineNumber()),
            static_cast<std::uint32_t>(m_locator->getColumnNumber())};
}

void cMarkupPlaces::resetDocument() {
    m_markupEnd = m_textEnd = {1, 1};
    m_origins.clear();
    m_textLength = 0;
    m_noText = {0, {1, 1}};
    m_inStretch = false;
    m_afterCdata = false;
}

// A CDATA section begins a stretch of its own, and so does the text behind one, since the characters of its markers
// are none of the text's.
void cMarkupPlaces::docCharacters(const XMLCh* text, XMLSize_t length, bool isCdata) {
    const bool newStretch = !m_inStretch || isCdata || m_afterCdata;
    StartStretch();
    if (isCdata) m_textEnd.column += kCdataOpening;
    if (newStretch) m_origins.push_back({m_textLength, m_textEnd});
    m_textLength += length;
    Count(cWStringView(text, length));
    if (isCdata) m_textEnd.column += kCdataClosing;
    m_afterCdata = isCdata;
}

void cMarkupPlaces::ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool isCdata) {
    StartStretch();
    if (isCdata) m_textEnd.column += kCdataOpening;
    Count(cWStringView(text, length));
    if (isCdata) m_textEnd.column += kCdataClosing;
}

void cMarkupPlaces::StartStretch() {
    if (m_inStretch) return;
    m_textEnd = m_markupEnd;
    m_inStretch = true;
    m_afterCdata = false;
}

void cMarkupPlaces::Count(cWStringView text) {
    for (const char16_t character : text) {
        if (character == u'\n') {
            ++m_textEnd.line;
            m_textEnd.column = 1;
        } else {
            ++m_textEnd.column;
        }
    }
}

}  // namespace gelvan
