#include "EditorScene/Event.h"

#include "XMLParsing/MarkupText.h"
#include "XMLParsing/ZEMLTree.h"

std::vector<tEvent> tEvent::AllOf(const tZEMLBuffer& element) {
    std::vector<tEvent> events;
    for (tZEMLBuffer* child = element.GetFirstChild(); child; child = child->GetNext()) {
        if (child->IsOpeningTag(Element::Script)) events.push_back(tEvent(*child));
    }
    return events;
}

std::vector<tEvent> tEvent::FindAll(const tZEMLBuffer& element, std::string_view name, std::string_view at) {
    std::vector<tEvent> events = AllOf(element);
    std::erase_if(events, [&](const tEvent& event) {
        return !platform::EqualsNoCase(event.GetName(), name) || (!at.empty() && std::to_string(event.GetAt()) != at);
    });
    return events;
}

std::optional<tEvent> tEvent::Find(const tZEMLBuffer& element, std::string_view name, std::string_view at) {
    const std::vector<tEvent> events = FindAll(element, name, at);
    return events.empty() ? std::nullopt : std::optional(events.front());
}

std::string tEvent::GetName() const {
    return platform::ToUtf8(m_node->GetData(kNameAttribute).GetString());
}

std::int32_t tEvent::GetAt() const {
    const auto at = m_node->SearchName(kAtAttribute);
    return at && DecodeReferences(at->markup) ? at->GetLong() : 0;
}

std::vector<tZEMLBuffer*> tEvent::GetInstructions() const {
    std::vector<tZEMLBuffer*> instructions;
    for (tZEMLBuffer* child = m_node->GetFirstChild(); child; child = child->GetNext()) {
        if (child->GetType() == tZEMLBuffer::eTagType::NoMarkup) instructions.push_back(child);
    }
    return instructions;
}
