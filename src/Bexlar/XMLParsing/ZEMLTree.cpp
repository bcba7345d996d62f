#include "XMLParsing/ZEMLTree.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>

#include "XMLParsing/InstructionScanner.h"
#include "XMLParsing/MarkupText.h"

namespace {

using eTagType = tZEMLBuffer::eTagType;

// ZEML nests five deep. The walks over the tree are recursive, so a document may not nest at will.
constexpr std::size_t kMaximumDepth = 256;

// The position of the next markup, or the size of the text. CDATA sections count as text; within a script, so do
// comments and processing instructions.
std::size_t FindMarkupStart(std::u16string_view text, bool inScript) {
    for (auto at = text.find(u'<'); at != text.npos; at = text.find(u'<', at)) {
        const auto rest = text.substr(at);
        const std::size_t section = inScript || rest.starts_with(kCdataStart) ? OpaqueSectionLength(rest) : 0;
        if (section == 0) return at;
        at += section;
    }
    return text.size();
}

// The length of the markup at the start of the text. It ends at the first '>' that is neither in a quoted value nor
// in the internal subset of a DOCTYPE.
std::size_t FindMarkupEnd(std::u16string_view text) {
    if (const std::size_t section = OpaqueSectionLength(text)) return section;
    bool inSubset = false;
    for (std::size_t at = 1; at < text.size(); ++at) {
        switch (text[at]) {
            case u'"':
            case u'\'': at = std::min(text.find(text[at], at + 1), text.size()); break;
            case u'[': inSubset = true; break;
            case u']': inSubset = false; break;
            case u'<': at += std::max<std::size_t>(OpaqueSectionLength(text.substr(at)), 1) - 1; break;
            case u'>':
                if (!inSubset) return at + 1;
                break;
            default: break;
        }
    }
    WmxThrow(SceneError::IncorrectStructure);
}

// Most markup keeps the white space behind it; these leave it to the next node.
bool LeavesWhiteSpace(std::u16string_view markup) {
    if (markup.starts_with(u"<!--")) return true;
    if (!markup.starts_with(u"</")) return false;
    const auto name = CTagScanner(markup, 0).GetName();
    return name == Element::Script || name == Element::Zeml;
}

class CTreeBuilder {
public:
    explicit CTreeBuilder(std::u16string_view text) : m_rest(text) {}

    std::unique_ptr<tZEMLBuffer> Build() && {
        while (!m_rest.empty()) {
            const bool inScript = m_open->IsOpeningTag(Element::Script);
            const std::size_t start = FindMarkupStart(m_rest, inScript);
            if (inScript && start > 0) {
                ZEMLCreateScriptTree(start);
            } else if (start == m_rest.size() || SkipWhiteSpace(m_rest, 0) < start) {
                // Text is a node of its own, or it would go when the element behind it is deleted.
                Append(TakeNode(start, false));
            } else {
                TakeMarkup(start);
            }
        }
        if (m_depth > 0) WmxThrow(SceneError::IncorrectStructure);
        return std::move(m_root);
    }

private:
    std::unique_ptr<tZEMLBuffer> TakeNode(std::size_t length, bool findMarkup) {
        auto node = std::make_unique<tZEMLBuffer>(tZEMLBuffer::tBorrowed{m_rest.substr(0, length)}, findMarkup);
        m_rest.remove_prefix(length);
        return node;
    }

    void Append(std::unique_ptr<tZEMLBuffer> node) { tZEMLBuffer::SetAsLastChild(std::move(node), *m_open); }

    void ZEMLCreateScriptTree(std::size_t scriptLength) {
        while (scriptLength > 0) {
            const std::size_t length = FindInstructionEnd(m_rest.substr(0, scriptLength));
            Append(TakeNode(length, false));
            scriptLength -= length;
        }
    }

    void TakeMarkup(std::size_t start) {
        const auto markup = m_rest.substr(start, FindMarkupEnd(m_rest.substr(start)));
        const std::size_t end = start + markup.size();
        auto node = TakeNode(LeavesWhiteSpace(markup) ? end : SkipWhiteSpace(m_rest, end), true);
        const eTagType type = node->GetType();
        if (type == eTagType::Closing) {
            if (m_depth-- == 0) WmxThrow(SceneError::UnmatchedClosingMarkup);
            m_open = m_open->GetParent();
        }
        Append(std::move(node));
        if (type == eTagType::Opening) {
            if (++m_depth > kMaximumDepth) WmxThrow(SceneError::IncorrectStructure);
            m_open = m_open->GetLastChild();
        }
    }

    std::u16string_view m_rest;
    std::unique_ptr<tZEMLBuffer> m_root = std::make_unique<tZEMLBuffer>();
    tZEMLBuffer* m_open = m_root.get();  // the innermost element that is still open
    std::size_t m_depth = 0;
};

}  // namespace

std::unique_ptr<tZEMLBuffer> ZEMLCreateDefaultTree(std::u16string_view text) {
    return CTreeBuilder(text).Build();
}
