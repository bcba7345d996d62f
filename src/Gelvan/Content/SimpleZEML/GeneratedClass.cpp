#include "SimpleZEML/GeneratedClass.h"

#include "compiler/symbols/Constant.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {
namespace {

constexpr cWStringView kSuperCall = u"super();";
constexpr cWStringView kEventPrefix = u"on";

template <class Node>
tInterfacePtr<Node> CreateVariable(cWStringView element, cWStringView name, Type type, bool byReference) {
    const auto record = cDeclarationCatalog::CreateMember();
    record->SetName(name);
    record->SetType(type);
    record->SetByReference(byReference);
    return CreateNodeFor<Node>(element, *record);
}

// Keeps a comment on the last line of a script from swallowing whatever is put behind it.
cWString WithCommentClosed(cWStringView script) {
    const cWStringView lastLine = script.substr(script.find_last_of(u"\r\n") + 1);
    return cWString(script).append(lastLine.find(u"//") == cWStringView::npos ? u"" : u"\n");
}

}  // namespace

cGeneratedClass::cGeneratedClass(cWStringView name, cClassDeclaration* parent, tSourcePosition place) : m_place(place) {
    const auto record = CreateInstance<cClassDeclaration>();
    record->SetName(cWString(name).append(kClassSuffix));
    record->SetPlace(place);
    if (parent) record->SetParent(*parent);
    m_node = cXmlNode_CLASS_DECLARE::Create(*record).Value();
}

tErrorID cGeneratedClass::AddMember(cWStringView name, Type type) {
    // For a member, "by reference" means that it can be assigned.
    return m_node->AddMember(CreateVariable<cXmlNode_MEMBER>(u"MEMBER", name, type, true));
}

void cGeneratedClass::AddMessage(cWStringView name, cWStringView body, std::span<const tParameterRow> parameters,
                                 tSourcePosition place) {
    const auto record = CreateInstance<cMessageDeclaration>();
    record->SetName(name);
    auto message = cXmlNode_MESSAGE::Create(*record);
    for (const tParameterRow& row : parameters) {
        ThrowIfFailed(message->AddParameter(
            CreateVariable<cXmlNode_PARAMETER>(u"PARAMETER", row.name, row.type, row.byReference)));
    }
    message->RegisterSymbol();
    auto code = cXmlNode_CODE::Create(body);
    code->GetPlaces().SetElementPlace(place.line != 0 ? place : m_place);
    message->SetCode(std::move(code));
    m_node->AddMessage(std::move(message));
}

tErrorID cGeneratedClass::AddInitialisedMember(cWStringView name, Type type, cWStringView value,
                                               tSourcePosition place) {
    if (const tErrorID status = AddMember(name, type); status.Failed()) return status;

    cWString literal(value);
    if (value.empty()) {
        literal = cCompilerObjectCatalog::GetTypeService().DefaultLiteral(type);
    } else if (type == Type::String) {
        literal = u'"' + literal + u'"';
    }
    // A variant has no default; the check of the class will warn that it is left unassigned.
    if (literal.empty()) return errors::NoError;

    tCodeBody& constructor = *FindOwnCode(u"OnCreate");
    const cWString assignment = Format(u"%s=%s;", name, literal);
    constructor.SetText(cWString(constructor.GetText()).insert(kSuperCall.size(), assignment));
    constructor.GetPlaces().Shift(kSuperCall.size(), assignment.size());
    constructor.GetPlaces().AddGenerated(kSuperCall.size(), assignment.size(), place);
    return errors::NoError;
}

void cGeneratedClass::AddAccessors(cWStringView member, tSourcePosition place) {
    const Type type = GetDeclaration().FindMember(member).value().declaration->GetType();
    const tParameterRow newValue[] = {{u"@newValue", type}};
    const tParameterRow value[] = {{u"@value", type, true}};
    AddMessage(Format(u"Set%s", member), Format(u"%s=@newValue;", member), newValue, place);
    AddMessage(Format(u"Get%s", member), Format(u"@value=%s;", member), value, place);
}

void cGeneratedClass::AddEventCode(cWStringView message, cWStringView code, tTextOrigins origins) {
    if (!FindOwnCode(message)) AddMessage(message, {});
    tCodeBody& body = *FindOwnCode(message);
    body.GetPlaces().Add(body.GetText().size(), code.size(), origins);
    body.AppendText(WithCommentClosed(code));
}

void cGeneratedClass::AddCountedEventCode(cWStringView event, cWStringView code, std::optional<std::int32_t> at,
                                          tTextOrigins origins) {
    if (!FindOwnCode(event)) AddMessage(event, {});
    tCodeBody& handler = *FindOwnCode(event);
    if (!at) {
        const cWString closed = WithCommentClosed(code);
        handler.GetPlaces().Shift(0, closed.size());
        handler.GetPlaces().Add(0, code.size(), origins);
        handler.SetText(closed + cWString(handler.GetText()));
        return;
    }

    const cWString message = Format(u"%s%d", event, *at);
    const bool isDispatched = FindOwnCode(message) != nullptr;
    AddEventCode(message, code, origins);
    if (isDispatched) return;

    // The template class has both members: "onframe" goes by "@frame" and "@currentframeCount".
    const cWStringView measure = event.substr(kEventPrefix.size());
    const cWString counter = Format(u"@current%sCount", measure);
    const std::uint32_t turn = m_handlerCounts[cWString(event)]++;
    handler.AppendText(Format(u"if((%s==%d) && (@%s>=%d)){%s();%s=%s+1; return;}", counter, turn, measure, *at, message,
                              counter, counter));
}

tCodeBody* cGeneratedClass::FindOwnCode(cWStringView message) const {
    const tErrorID status = GetDeclaration().GetMethodStatus(message);
    const bool isOwn = status == errors::MethodOverridden || status == errors::MethodNotInherited;
    return isOwn ? GetDeclaration().GetMessage(message, 1)->GetCodeBody() : nullptr;
}

}  // namespace gelvan
