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
}

void cMarkupPlaces::docCharacters(const XMLCh* text, XMLSize_t length, bool isCdata) {
    if (!m_inStretch) {
        tSourcePosition start = m_markupEnd;
        if (isCdata) start.column += kCdataOpening;
        m_origins.push_back({m_textLength, start});
    }
    m_textLength += length;
    Advance(cWStringView(text, length), isCdata);
}

void cMarkupPlaces::Advance(cWStringView text, bool isCdata) {
    if (!m_inStretch) {
        m_textEnd = m_markupEnd;
        m_inStretch = true;
    }
    if (isCdata) m_textEnd.column += kCdataOpening;
    for (const char16_t character : text) {
        if (character == u'\n') {
            ++m_textEnd.line;
            m_textEnd.column = 1;
        } else {
            ++m_textEnd.column;
        }
    }
    if (isCdata) m_textEnd.column += kCdataClosing;
}

}  // namespace gelvan
