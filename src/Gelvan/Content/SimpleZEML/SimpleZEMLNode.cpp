#include "SimpleZEML/SimpleZEMLNode.h"

#include <platform/Text.h>

#include <limits>

#include "SimpleZEML/TemplateClass.h"
#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/Constant.h"
#include "framework/values/DateTime.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/elements/classes/ObjectNode.h"

namespace gelvan {
namespace {

// The places that internal errors give.
constexpr cWStringView kSource = u"Content\\SimpleZEML\\cSimpleZEMLNode";
constexpr std::uint32_t kTemplateLine = 1;
constexpr std::uint32_t kExpansionLine = 2;
constexpr std::uint32_t kChildNameLine = 3;

}  // namespace

cSimpleZEMLNode::cSimpleZEMLNode(const tElementKind& kind, Markup markup, InstanceCounter& instances)
    : tVersionInfo(markup), m_kind(kind), m_instance(++instances) {}

bool cSimpleZEMLNode::Implements(InterfaceId id) const {
    return id == InterfaceId::SimpleZEMLNode || cXmlNode::Implements(id);
}

void cSimpleZEMLNode::Parse(const tAttributeList& attributes) {
    ParseName(attributes.Get(u"name"));
    CheckAttributes(attributes);
    cClassDeclaration& templateClass = DeclareTemplateClass(attributes.GetPlace());
    try {
        ExpandResources(attributes);
        ExpandClass(templateClass, attributes);
        ExpandObject();
    } catch (const tErrorID&) {
        FailInternally(m_kind.source, kExpansionLine);
    }
}

void cSimpleZEMLNode::ParseName(cWStringView name) {
    if (name.empty()) {
        m_name = MakeInstanceName(m_instance);
        return;
    }
    CheckName(name, m_kind.element);
    if (GetScope().FindObject(name)) Refuse(errors::SymbolDefinedInElement, name, m_kind.element);
    m_name = name;
}

cWString cSimpleZEMLNode::MakeInstanceName(std::uint32_t instance) const {
    const cDateTime now;
    return Format(u"%s@%d%d%d@%d%d%d@@%d", m_kind.namePrefix, now.GetMonth(), now.GetDay(), now.GetYear(),
                  now.GetHour(), now.GetMinute(), now.GetSecond(), instance);
}

void cSimpleZEMLNode::CheckAttributes(const tAttributeList&) {}

void cSimpleZEMLNode::ExpandResources(const tAttributeList&) {}

cClassDeclaration& cSimpleZEMLNode::DeclareTemplateClass(tSourcePosition place) {
    if (auto* known = GetScope().FindClass(m_kind.GetClassName(GetMarkup()).append(kClassSuffix))) return *known;
    try {
        const auto node = BuildTemplateClass(m_kind, GetMarkup(), place);
        AppendChild(node);
        return node->GetDeclaration();
    } catch (const tErrorID&) {
        FailInternally(kSource, kTemplateLine);
    }
}

void cSimpleZEMLNode::ExpandClass(cClassDeclaration& templateClass, const tAttributeList& attributes) {
    m_class.emplace(m_name, &templateClass, attributes.GetPlace());
    m_class->AddMessage(u"OnCreate", GetOnCreateText(attributes));
    AppendChild(m_class->GetNode());
}

void cSimpleZEMLNode::ExpandObject() {
    const auto record = CreateInstance<cObjectDeclaration>();
    record->SetName(m_name);
    record->SetClass(m_class->GetDeclaration());
    AppendChild(cXmlNode_OBJECT_DECLARE::Create(*record).Value());
}

cXmlNode& cSimpleZEMLNode::CreateChild(cWStringView element, const tAttributeList& attributes) {
    m_script.reset();
    if (element == u"SCRIPT") {
        OpenScript(attributes);
    } else if (element == u"STATE") {
        AddState(attributes);
    } else {
        throw errors::SkipUnpushedNode;
    }
    return *this;
}

void cSimpleZEMLNode::OpenScript(const tAttributeList& attributes) {
    const cWStringView eventName = attributes.Get(u"event");
    const tEventRow* event = m_kind.FindEvent(platform::ToLower(eventName), GetMarkup());
    if (!event) {
        if (CheckChildName(eventName)) m_diagnostics.Report(errors::InvalidEvent, eventName, GetEventOwner());
        return;
    }

    // The other kinds do not look at "at".
    const cWStringView at = m_kind.HasCountedEvents() ? attributes.Get(u"at") : cWStringView();
    if (!at.empty()) {
        m_script = {event, ParseAt(*event, at)};
    } else if (m_definedEvents.contains(event)) {
        m_diagnostics.Report(errors::EventAlreadyDefined, event->name, m_name);
    } else {
        m_script = {event, std::nullopt};
    }
}

std::optional<std::int32_t> cSimpleZEMLNode::ParseAt(const tEventRow& event, cWStringView text) const {
    if (!event.counted) {
        m_diagnostics.Report(errors::AtNotSupported, event.name);
        return std::nullopt;
    }
    // The number becomes part of a message's name, so it must not wrap around to a negative one.
    const auto at = cCompilerObjectCatalog::GetTypeService().ParseLongInRange(
        text, 0, std::numeric_limits<std::int32_t>::max(), /*allowSign=*/false);
    if (!at) m_diagnostics.Report(errors::InvalidAttributeValue, u"at", event.name, text);
    return at;
}

void cSimpleZEMLNode::AddText(cWStringView text, tTextOrigins origins) {
    if (!m_script) return;
    const tEventRow& event = *m_script->event;
    if (event.counted) {
        m_class->AddCountedEventCode(event.name, text, m_script->at, origins);
    } else {
        m_class->AddEventCode(event.name, text, origins);
    }
    // The kinds with counted events take any number of scripts for their other events.
    const bool repeatable = event.counted ? m_script->at.has_value() : m_kind.HasCountedEvents();
    if (!repeatable) m_definedEvents.insert(&event);
}

void cSimpleZEMLNode::EndElement(cWStringView) {
    m_script.reset();
}

void cSimpleZEMLNode::AddState(const tAttributeList& attributes) {
    const cWStringView state = attributes.Get(u"name");
    const Type type = cConstant::TypeFromName(attributes.Get(u"type"));
    const cWStringView value = attributes.Get(u"default");
    if (!CheckChildName(state) || !CheckStateValue(state, type, value)) return;

    const tErrorID status = m_class->AddInitialisedMember(state, type, value, attributes.GetPlace());
    if (status == errors::SymbolAlreadyDefined) {
        m_diagnostics.Report(errors::SymbolDefinedInElement, state, m_name);
    } else if (status.Failed()) {
        m_diagnostics.Report(errors::TooManyStates, m_name, cClassDeclaration::kMaxMembers);
    } else {
        AddStateAccessors(state, attributes.GetPlace());
    }
}

// A value that would lose precision only warns, and yet the state is dropped.
bool cSimpleZEMLNode::CheckStateValue(cWStringView state, Type type, cWStringView value) const {
    const cConstant& types = cCompilerObjectCatalog::GetTypeService();
    const Type valueType = cConstant::GuessLiteralType(value);
    const tErrorID conversion = types.CheckConversion(valueType, type);
    if (conversion.Failed()) {
        m_diagnostics.Report(errors::InvalidStateValue, value, state, m_name);
        return false;
    }
    if (conversion == errors::PrecisionLoss) {
        m_diagnostics.Report(errors::StatePrecisionLoss, types.TypeName(valueType), types.TypeName(type), state,
                             m_name);
        return false;
    }
    return true;
}

void cSimpleZEMLNode::AddStateAccessors(cWStringView state, tSourcePosition place) {
    bool namesAreFree = true;
    for (const cWString& accessor : {Format(u"Set%s", state), Format(u"Get%s", state)}) {
        if (m_class->GetDeclaration().GetOverloadCount(accessor) == 0) continue;
        m_diagnostics.Report(errors::SymbolDefinedInElement, accessor, m_name);
        namesAreFree = false;
    }
    if (namesAreFree) m_class->AddAccessors(state, place);
}

// Reports what is wrong with the name of a state or an event. An empty one ends the parse.
bool cSimpleZEMLNode::CheckChildName(cWStringView name) const {
    const tNameCheck check = cCompilerObjectCatalog::GetClassLibrary().CheckDeclaredName(name);
    if (check.status == errors::InvalidName) {
        m_diagnostics.Report(errors::MalformedSymbolInNode, name, check.character, u"element", m_name);
    } else if (check.status == errors::ReservedKeyword) {
        m_diagnostics.Report(errors::ReservedWordInNode, name, u"element", m_name);
    } else if (check.status.Failed()) {
        FailInternally(m_kind.source, kChildNameLine);
    }
    return !check.status.Failed();
}

void cSimpleZEMLNode::WriteTo(cBitWriter& writer) {
    for (const auto& child : m_children) {
        if (!child->HasNoStream()) child->WriteTo(writer);
    }
}

std::uint64_t cSimpleZEMLNode::GetCodeSize() const {
    std::uint64_t size = 0;
    for (const auto& child : m_children) size += child->GetCodeSize();
    return size;
}

void cSimpleZEMLNode::ReleaseStream() {
    for (const auto& child : m_children) child->ReleaseStream();
    cXmlNode::ReleaseStream();
}

}  // namespace gelvan
