#include "XMLParsing/MarkupChange.h"

namespace {

// On a line of its own, and prepared to follow the element.
std::unique_ptr<tZEMLBuffer> NewClosingTag(tZEMLBuffer& element, std::u16string_view whiteSpaceBehind) {
    auto tag = std::make_unique<tZEMLBuffer>(u"\r\n</" + std::u16string(element.GetNameTag()) + u">", true);
    tag->PrepareAsNextSibling(element, true);
    if (whiteSpaceBehind.empty()) return tag;

    // Added only now, as it is not to be indented.
    tag = std::make_unique<tZEMLBuffer>(std::u16string(tag->GetText()).append(whiteSpaceBehind), true);
    tag->PrepareAsNextSibling(element, false);
    return tag;
}

}  // namespace

void CMarkupChange::Link(std::unique_ptr<tZEMLBuffer> node) {
    m_steps.push_back({node.get(), std::move(node), std::nullopt});
}

tZEMLBuffer& CMarkupChange::LinkElement(std::unique_ptr<tZEMLBuffer> openingTag) {
    tZEMLBuffer& element = *openingTag;
    Link(std::move(openingTag));
    Link(NewClosingTag(element, {}));
    return element;
}

void CMarkupChange::Unlink(tZEMLBuffer& node) {
    if (tZEMLBuffer* closingTag = node.GetClosingTag()) m_steps.push_back({closingTag, nullptr, std::nullopt});
    m_steps.push_back({&node, nullptr, std::nullopt});
}

void CMarkupChange::Rewrite(tZEMLBuffer& node, tHistoInfo text) {
    m_steps.push_back({&node, nullptr, std::move(text)});
}

void CMarkupChange::Open(tZEMLBuffer& element) {
    if (element.GetType() != tZEMLBuffer::eTagType::Empty) return;
    const std::u16string text(element.GetText());
    Rewrite(element, {text.substr(0, text.rfind(u"/>")) + u">"});
    // The white space behind the tag lays out what follows the element, so it moves behind the closing tag.
    Link(NewClosingTag(element, text.substr(element.GetTagEnd())));
}

void CMarkupChange::Redo() noexcept {
    for (tStep& step : m_steps) step.Toggle();
}

void CMarkupChange::Undo() noexcept {
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) step->Toggle();
}

void CMarkupChange::tStep::Toggle() noexcept {
    if (otherText) {
        node->UndoRedo(*otherText);
    } else if (unlinked) {
        tZEMLBuffer::Add(std::move(unlinked));
    } else {
        unlinked = node->Remove();
    }
}
