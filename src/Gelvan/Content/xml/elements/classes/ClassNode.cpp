#include "xml/elements/classes/ClassNode.h"

#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {
namespace {

constexpr cWStringView kElement = u"CLASS_DECLARE";
constexpr ItemId kNoParent = 0;
constexpr ItemId kEndOfMessages = 0;

}  // namespace

tResult<tInterfacePtr<cXmlNode_CLASS_DECLARE>> cXmlNode_CLASS_DECLARE::Create(cClassDeclaration& record) {
    return CreateDeclared<cXmlNode_CLASS_DECLARE>(record);
}

void cXmlNode_CLASS_DECLARE::Parse(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    CheckName(name, kElement);
    if (GetScope().FindClass(name)) Refuse(errors::SymbolDefinedInElement, name, kElement);

    const auto record = CreateInstance<cClassDeclaration>();
    record->SetName(name);
    record->SetPlace(attributes.GetPlace());
    // The parent is looked up first, so that a class cannot be its own.
    if (const cWStringView parentName = attributes.Get(u"parent"); !parentName.empty()) {
        CheckName(parentName, kElement);
        cClassDeclaration* parent = GetScope().FindClass(parentName);
        if (!parent) Refuse(errors::UndefinedParentClass, parentName, name);
        record->SetParent(*parent);
    }
    ThrowIfFailed(Declare(*record));
}

cXmlNode& cXmlNode_CLASS_DECLARE::CreateChild(cWStringView element, const tAttributeList& attributes) {
    m_symbols.SetCurrentClass(GetDeclaration());
    if (element == u"MESSAGE") return *m_messages.emplace_back(ParseChild<cXmlNode_MESSAGE>(element, attributes));
    if (element != u"MEMBER") throw errors::SkipUnpushedNode;

    const tErrorID status = AddMember(ParseChild<cXmlNode_MEMBER>(element, attributes));
    if (status.Failed()) Refuse(status, GetDeclaration().GetName(), cClassDeclaration::kMaxMembers);
    return *m_members.back();
}

tErrorID cXmlNode_CLASS_DECLARE::AddMember(tInterfacePtr<cXmlNode_MEMBER> member) {
    const tErrorID status = GetDeclaration().AddMember(member->GetDeclaration());
    if (!status.Failed()) m_members.push_back(std::move(member));
    return status;
}

void cXmlNode_CLASS_DECLARE::AddMessage(tInterfacePtr<cXmlNode_MESSAGE> message) {
    GetDeclaration().AddMessage(message->GetDeclaration());
    m_messages.push_back(std::move(message));
}

void cXmlNode_CLASS_DECLARE::WriteTo(cBitWriter& writer) {
    const cClassDeclaration& record = GetDeclaration();
    const ItemId parent = record.HasParent() ? record.GetParent()->GetId() : kNoParent;
    std::uint64_t length = cBitWriter::SizeOfUnsigned(record.GetId()) + cBitWriter::SizeOfUnsigned(parent) +
                           kCountBits + cBitWriter::SizeOfUnsigned(kEndOfMessages);
    for (const auto& message : m_messages) length += message->GetCodeSize();

    BeginRecord(writer, RecordKind::Class, length);
    writer.WriteUnsigned(record.GetId());
    writer.WriteUnsigned(parent);
    writer.WriteBitField(record.GetOwnMemberCount(), kCountBits);  // a full class of 256 writes 0
    for (const auto& message : m_messages) message->WriteTo(writer);
    writer.WriteUnsigned(kEndOfMessages);
}

void cXmlNode_CLASS_DECLARE::WriteText(tTextSink& sink, unsigned depth) const {
    const cClassDeclaration& record = GetDeclaration();
    const cWStringView parent = record.HasParent() ? record.GetParent()->GetName() : cWStringView();
    WriteStartTag(sink, kElement, {{u"name", record.GetName()}, {u"parent", parent}}, u">");
    for (const auto& member : m_members) member->WriteText(sink, depth + 1);
    for (const auto& message : m_messages) message->WriteText(sink, depth + 1);
    WriteEndTag(sink, kElement);
}

}  // namespace gelvan
