#include "EditorScene/SceneContents.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/StepTrace.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include "EditorScene/Instructions.h"
#include "EditorScene/SceneReader.h"
#include "XMLParsing/MarkupText.h"
#include "XMLParsing/ZEMLTree.h"

using platform::ToUtf16;
using Kind = tHSTHeader::Kind;

namespace {

constexpr std::u16string_view kVersionAttribute = u"version";

std::unique_ptr<tZEMLBuffer> NewOpeningTag(std::u16string_view element, std::u16string_view attributes) {
    return std::make_unique<tZEMLBuffer>(std::u16string(u"\r\n<").append(element).append(attributes) + u">", true);
}

// The value in the attribute's own kind, which it must have or be able to stand in for.
CVariant Conform(const CVariant& value, VariantKind kind) {
    switch (kind) {
        case VariantKind::Long: return CVariant::Long(value.GetLong());
        case VariantKind::InfiniteLong: return CVariant::InfiniteLong(value.GetLong());
        case VariantKind::String: return CVariant::String(value.GetWSTR());
        case VariantKind::Handle: return CVariant::Handle(value.GetWHandle());
        case VariantKind::Bool:
        case VariantKind::Percent:
        case VariantKind::Float: break;
    }
    if (value.GetKind() != kind) WmxThrow(E_INVALIDARG);
    return value;
}

std::string AtOf(const tObjectEventExport& change) {
    return change.at.value_or("");
}

// A file may spread one event over several elements, which the events dialog shows as one.
std::vector<tEvent> RequireEvents(const tSceneObject& object, const tObjectEventExport& change) {
    std::vector<tEvent> events = tEvent::FindAll(object.node, change.eventName, AtOf(change));
    if (events.empty()) WmxThrow(SceneError::EventNotFound);
    return events;
}

bool NamesInstruction(const tObjectEventExport& change) {
    return change.action || change.attribute || change.value || change.parameter || change.rawText;
}

// The text of an instruction node with other code in it, and the white space round it as it was.
tHistoInfo ReplaceCode(const tZEMLBuffer& instruction, std::u16string_view markup) {
    const std::u16string_view text = instruction.GetText();
    tHistoInfo history{std::u16string(text)};
    history.text.replace(SkipWhiteSpace(text, 0), platform::Trim(text).size(), markup);
    return history;
}

}  // namespace

CSceneContents::CSceneContents(CSceneMarkup markup) : m_markup(std::move(markup)) {
    CSceneBuilder builder(m_objects);
    CSceneReader(builder).Parse(m_markup.GetRoot());
}

const std::vector<tIndexedEvent>& CSceneContents::EventsOf(ObjectHandle object) const {
    const tZEMLBuffer& element = m_objects.Get(object).node;
    if (m_index.object != object || m_index.revision != m_records.GetRevision()) {
        tEventIndex index{object, m_records.GetRevision(), {}};
        for (const tEvent& event : tEvent::AllOf(element)) index.events.push_back({event, event.GetInstructions()});
        m_index = std::move(index);
    }
    return m_index.events;
}

ChangeRecord CSceneContents::AddObject(const tObjTemplate& type, std::u16string_view name, ObjectHandle& object) {
    return WmxTraced(__FILE__, [&](CStepTrace& trace) {
        trace.Step(__LINE__, type.addTrace, {name});
        const bool isBackground = type.type == ObjectType::Background;
        auto tag = NewOpeningTag(type.element, FormatAttribute(u"name", m_markup.EscapeAttribute(name)));
        tag->PrepareAsNextSibling(isBackground ? m_markup.GetEndOfBeginStream() : m_markup.GetBeforeEndStreamTag(),
                                  true);

        CMarkupChange plan;
        const ObjectHandle added =
            m_objects.Adopt(CSceneBuilder::CreateSceneObject(type, plan.LinkElement(std::move(tag))));
        const ChangeRecord record =
            m_records.Apply(std::make_unique<tHSTSceneObject>(Kind::AddObject, std::move(plan), m_objects, added));
        object = added;
        return record;
    });
}

ChangeRecord CSceneContents::DeleteObject(ObjectHandle object) {
    CMarkupChange plan;
    plan.Unlink(m_objects.GetListed(object).node);
    return m_records.Apply(std::make_unique<tHSTSceneObject>(Kind::DeleteObject, std::move(plan), m_objects, object));
}

ChangeRecord CSceneContents::SetAttribute(ObjectHandle object, AttributeId id, const CVariant& value) {
    const tSceneObject& target = m_objects.GetListed(object);
    const tDefaultAttribute& attribute = RowAt(target.type.attributes, id);
    if (!value.IsSet()) return {};

    CVariant newValue = Conform(value, attribute.kind);
    const std::u16string name = ToUtf16(attribute.name);
    const bool isWritten = target.node.DataExists(name);
    // Callers set back all the values that they read: what they did not change keeps its text, default or not.
    if (isWritten && newValue == target.values[id]) return {};
    newValue = newValue.AsWritten(attribute.formatFlags);
    const bool mustBeWritten = newValue != attribute.defaultValue || target.type.IsRequired(id);
    if (isWritten ? newValue == target.values[id] : !mustBeWritten) return {};

    CMarkupChange plan;
    const std::u16string text = m_markup.EscapeAttribute(newValue.GetText(attribute.formatFlags));
    plan.Rewrite(target.node, mustBeWritten ? target.node.AddOrSetData(name, text) : target.node.RemoveData(name));
    return m_records.Apply(
        std::make_unique<tHSTAttribute>(std::move(plan), m_objects, object, id, std::move(newValue)));
}

bool CSceneContents::RaiseVersion(float version, ChangeRecord& record) {
    tZEMLBuffer& tag = m_markup.GetBeginStreamTag();
    const auto present = tag.SearchName(kVersionAttribute);
    const bool raises = !present || version > present->GetFloat();

    CMarkupChange plan;
    if (raises) plan.Rewrite(tag, tag.AddOrSetData(kVersionAttribute, ToUtf16(platform::ToFixed(version, 1))));
    record = m_records.Apply(std::make_unique<tHSTUpdateZEMLVersion>(std::move(plan)));
    return raises;
}

std::u16string CSceneContents::WriteInstruction(const tObjectEventExport& action) const {
    return m_markup.EscapeScript(ToUtf16(CInstructions(m_objects).Generate(action)));
}

tZEMLBuffer& CSceneContents::PlanEvent(CMarkupChange& plan, const tSceneObject& object,
                                       const tObjectEventExport& change) const {
    Required(object.type.FindEvent(change.eventName), SceneError::EventNotFound);
    std::u16string attributes = FormatAttribute(tEvent::kNameAttribute, ToUtf16(change.eventName));
    if (const std::string at = AtOf(change); !at.empty()) {
        attributes += FormatAttribute(tEvent::kAtAttribute, m_markup.EscapeAttribute(ToUtf16(at)));
    }
    auto tag = NewOpeningTag(Element::Script, attributes);
    tag->PrepareAsLastChild(object.node, true);
    plan.Open(object.node);
    return plan.LinkElement(std::move(tag));
}

ChangeRecord CSceneContents::AddAction(const tObjectEventExport& change) {
    const tSceneObject& object = m_objects.GetListed(change.object);
    const auto event = tEvent::Find(object.node, change.eventName, AtOf(change));

    CMarkupChange plan;
    tZEMLBuffer& script = event ? event->GetNode() : PlanEvent(plan, object, change);
    plan.Open(script);
    auto instruction = std::make_unique<tZEMLBuffer>(u"\r\n" + WriteInstruction(change), false);
    instruction->PrepareAsLastChild(script, true);
    plan.Link(std::move(instruction));
    return m_records.Apply(std::make_unique<tHSTAddEventToObject>(std::move(plan)));
}

ChangeRecord CSceneContents::RemoveAction(const tObjectEventExport& change) {
    return WmxTraced(__FILE__, [&](CStepTrace& trace) {
        trace.Step(__LINE__, "Event Names Conversion");
        const tSceneObject& object = m_objects.GetListed(change.object);
        trace.Step(__LINE__, "Event Search In Object");
        const std::vector<tEvent> events = RequireEvents(object, change);
        trace.Step(__LINE__, change.rawText ? "Non Comprehensible Event" : "Comprehensible Event");
        trace.Step(__LINE__, "Action Search in Event");
        tZEMLBuffer& instruction = CInstructions(m_objects).Find(events, change);

        trace.Step(__LINE__, "Final Touch For Removing Event");
        const bool removesEvent = !instruction.GetPrevious() && !instruction.GetNext();
        CMarkupChange plan;
        plan.Unlink(removesEvent ? *instruction.GetParent() : instruction);
        return m_records.Apply(std::make_unique<tHSTRemoveEventFromObject>(std::move(plan), removesEvent));
    });
}

ChangeRecord CSceneContents::ModifyEvent(const tObjectEventExport& change) {
    const tObjectEventExport& modified = Required(change.modified.get(), E_INVALIDARG);
    const std::vector<tEvent> events = RequireEvents(m_objects.GetListed(change.object), change);

    CMarkupChange plan;
    if (NamesInstruction(change)) {
        tZEMLBuffer& instruction = CInstructions(m_objects).Find(events, change);
        plan.Rewrite(instruction, ReplaceCode(instruction, WriteInstruction(modified)));
    } else {
        if (AtOf(change).empty() || AtOf(modified).empty()) WmxThrow(E_INVALIDARG);
        const std::u16string at = m_markup.EscapeAttribute(ToUtf16(AtOf(modified)));
        for (const tEvent& event : events) {
            plan.Rewrite(event.GetNode(), event.GetNode().AddOrSetData(tEvent::kAtAttribute, at));
        }
    }
    return m_records.Apply(std::make_unique<tHSTModifyEventOfObject>(std::move(plan)));
}
