#include "xml/elements/classes/VariableNodes.h"

#include "compiler/symbols/Constant.h"
#include "compiler/symbols/SymbolTable.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {
namespace {

bool IsTrue(cWStringView text) {
    return !text.empty() && cCompilerObjectCatalog::GetTypeService().ParseBool(text).value_or(false);
}

}  // namespace

tErrorID cXmlVariableNode::Attach(cDeclaration& record) {
    m_record = tInterfacePtr(dynamic_cast<cMemberDeclaration*>(&record));
    return m_record ? errors::NoError : errors::InterfaceNotFound;
}

void cXmlVariableNode::ParseRecord(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    CheckVariableName(name);

    const cWStringView typeName = attributes.Get(u"type");
    m_record = cDeclarationCatalog::CreateMember();
    m_record->SetName(name);
    m_record->SetType(cConstant::TypeFromName(typeName));

    if (auto* record12 = dynamic_cast<cMemberDeclaration12*>(m_record.Get())) {
        record12->SetArray(IsTrue(attributes.Get(u"array")));
        // What is no type is taken for a class, which may be declared later.
        if (record12->GetType() == Type::None) {
            record12->SetType(Type::Object);
            record12->SetClassName(typeName);
        }
    }
}

void cXmlNode_MEMBER::CheckVariableName(cWStringView name) const {
    CheckName(name, u"MEMBER");
}

void cXmlNode_MEMBER::Parse(const tAttributeList& attributes) {
    ParseRecord(attributes);
    const cClassDeclaration* owner = m_symbols.GetCurrentClass();
    if (owner && owner->HasOwnMember(m_record->GetName())) {
        Refuse(errors::SymbolDefinedInElement, m_record->GetName(), u"MEMBER");
    }
    if (m_record->GetType() == Type::Variant && GetCurrentMarkup() == Markup::V11) m_record->SetType(Type::None);
    m_record->SetByReference(true);  // which for a member means that it can be assigned
}

void cXmlNode_MEMBER::WriteTo(cBitWriter& writer) {
    const auto variable = m_symbols.FindVariable(m_record->GetName());
    if (variable) WriteVariableReference(writer, *variable, Access::Load);
}

void cXmlNode_MEMBER::WriteStore(cBitWriter& writer) const {
    const auto variable = m_symbols.FindVariable(m_record->GetName());
    if (variable) WriteVariableReference(writer, *variable, Access::Store);
}

std::uint64_t cXmlNode_MEMBER::GetCodeSize() const {
    const auto variable = m_symbols.FindVariable(m_record->GetName());
    return variable ? GetVariableReferenceSize(*variable) : 0;
}

void cXmlNode_PARAMETER::CheckVariableName(cWStringView name) const {
    CheckName(name, u"PARAMETER");
}

void cXmlNode_PARAMETER::Parse(const tAttributeList& attributes) {
    ParseRecord(attributes);
    m_record->SetByReference(IsTrue(attributes.Get(u"byref")));
}

}  // namespace gelvan
