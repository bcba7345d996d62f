#include "xml/elements/classes/ObjectNode.h"

#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {
namespace {

constexpr cWStringView kElement = u"OBJECT_DECLARE";

// The record states a length of so many bits more than it has. The player expects just that.
constexpr std::uint64_t kLengthExcess = 12;

}  // namespace

tResult<tInterfacePtr<cXmlNode_OBJECT_DECLARE>> cXmlNode_OBJECT_DECLARE::Create(cObjectDeclaration& record) {
    const cScope* scope = GetService<cSymbolTable>().GetCurrentScope();
    cClassDeclaration* declared = scope && record.GetClass() ? scope->FindClass(record.GetClass()->GetName()) : nullptr;
    if (!declared) return errors::UnknownSymbol;
    record.SetClass(*declared);
    return CreateDeclared<cXmlNode_OBJECT_DECLARE>(record);
}

void cXmlNode_OBJECT_DECLARE::Parse(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    CheckName(name, kElement);
    if (GetScope().FindObject(name)) Refuse(errors::SymbolDefinedInElement, name, kElement);

    const cWStringView className = attributes.Get(u"class");
    CheckName(className, kElement, EmptyName::ReservedWord);
    cClassDeclaration* objectClass = GetScope().FindClass(className);
    if (!objectClass) Refuse(errors::UndefinedSymbolInClass, className, name);

    const auto record = CreateInstance<cObjectDeclaration>();
    record->SetName(name);
    record->SetClass(*objectClass);
    ThrowIfFailed(Declare(*record));
}

void cXmlNode_OBJECT_DECLARE::WriteTo(cBitWriter& writer) {
    const ItemId fields[] = {GetDeclaration().GetId(), GetDeclaration().GetClass()->GetId(), 0};
    std::uint64_t length = kLengthExcess;
    for (const ItemId field : fields) length += cBitWriter::SizeOfUnsigned(field);

    BeginRecord(writer, RecordKind::Object, length);
    for (const ItemId field : fields) writer.WriteUnsigned(field);
}

void cXmlNode_OBJECT_DECLARE::WriteText(tTextSink& sink, unsigned) const {
    const cObjectDeclaration& object = GetDeclaration();
    WriteStartTag(sink, kElement, {{u"class", object.GetClass()->GetName()}, {u"name", object.GetName()}}, u"/>");
}

}  // namespace gelvan
