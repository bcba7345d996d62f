#include "XMLParsing/InstructionScanner.h"

#include "XMLParsing/MarkupText.h"

namespace {

// Reads a script character by character as the compiler will see it, after the XML parser.
class CInstructionScanner {
public:
    explicit CInstructionScanner(std::u16string_view script) : m_script(script) {}

    // The position behind the first instruction.
    std::size_t Scan() {
        while (!AtEnd()) {
            switch (TakeCode()) {
                case u';': return m_position;
                case u'(': SkipBalanced(u'(', u')'); break;
                case u'{': SkipBalanced(u'{', u'}'); return m_position;
                case u')':
                case u'}': return m_script.size();
                default: break;
            }
        }
        return m_position;
    }

private:
    // Stands for something that is skipped whole and means nothing to the scan.
    static constexpr char32_t kOpaque = u'?';

    bool AtEnd() const { return m_position == m_script.size(); }

    char32_t Take() {
        const std::u16string_view rest = m_script.substr(m_position);
        if (rest.starts_with(u'&')) {
            if (const auto reference = ReadReference(rest)) {
                m_position += reference->length;
                return reference->character.value_or(kOpaque);
            }
        } else if (rest.starts_with(u'<')) {
            if (const std::size_t length = OpaqueSectionLength(rest)) {
                m_position += length;
                return kOpaque;
            }
        }
        return m_script[m_position++];
    }

    bool TakeIf(char16_t c) {
        if (AtEnd() || m_script[m_position] != c) return false;
        ++m_position;
        return true;
    }

    // Like Take, but strings and comments are opaque too.
    char32_t TakeCode() {
        const char32_t c = Take();
        if (c == u'"') {
            SkipString();
        } else if (c == u'/' && TakeIf(u'/')) {
            SkipLineComment();
        } else if (c == u'/' && TakeIf(u'*')) {
            SkipBlockComment();
        } else {
            return c;
        }
        return kOpaque;
    }

    void SkipString() {
        while (!AtEnd()) {
            const char32_t c = Take();
            if (c == u'"') return;
            if (c == u'\\' && !AtEnd()) Take();
        }
    }

    void SkipLineComment() {
        while (!AtEnd()) {
            if (const char32_t c = Take(); c == u'\r' || c == u'\n') return;
        }
    }

    void SkipBlockComment() {
        while (!AtEnd()) {
            if (Take() == u'*' && TakeIf(u'/')) return;
        }
    }

    void SkipBalanced(char32_t opening, char32_t closing) {
        for (std::size_t depth = 1; depth > 0 && !AtEnd();) {
            const char32_t c = TakeCode();
            if (c == opening) ++depth;
            if (c == closing) --depth;
        }
    }

    std::u16string_view m_script;
    std::size_t m_position = 0;
};

}  // namespace

std::size_t FindInstructionEnd(std::u16string_view script) {
    // A CDATA section or an XML comment is an instruction of its own, and leaves the next one understandable.
    const std::size_t section = OpaqueSectionLength(script);
    return SkipWhiteSpace(script, section > 0 ? section : CInstructionScanner(script).Scan());
}
