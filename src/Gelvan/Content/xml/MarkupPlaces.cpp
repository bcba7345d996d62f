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

void cMarkupPlaces::docCharacters(const XMLCh* text, XMLSize_t length, bool isCdata) {
    if (!m_textStarted) {
        m_textStart = m_textEnd = m_markupEnd;
        if (isCdata) m_textStart.column += kCdataOpening;
        m_textStarted = true;
    }
    if (isCdata) m_textEnd.column += kCdataOpening;
    for (const char16_t character : cWStringView(text, length)) {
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
