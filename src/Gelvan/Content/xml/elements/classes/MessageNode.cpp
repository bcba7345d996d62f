#include "xml/elements/classes/MessageNode.h"

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/SymbolTable.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {
namespace {

constexpr cWStringView kElement = u"MESSAGE";

// What stands before the code of every message: the flags 0 and 1, and the marker 3 in two bits.
constexpr std::uint32_t kCodePrefix = 0b0'1'11;
constexpr unsigned kCodePrefixBits = 4;

}  // namespace

cXmlNode_MESSAGE::~cXmlNode_MESSAGE() {
    if (m_record) m_record->SetDefinition(nullptr, nullptr);
}

tInterfacePtr<cXmlNode_MESSAGE> cXmlNode_MESSAGE::Create(cMessageDeclaration& record) {
    auto node = MakeObject<cXmlNode_MESSAGE>();
    node->Hold(record);
    return node;
}

void cXmlNode_MESSAGE::Hold(cMessageDeclaration& record) {
    m_record = tInterfacePtr(&record);
    record.SetDefinition(nullptr, &m_variables.emplace(record));
}

void cXmlNode_MESSAGE::Parse(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    CheckName(name, kElement);
    Hold(*MakeObject<cMessageDeclaration>());
    m_record->SetName(name);
}

cXmlNode& cXmlNode_MESSAGE::CreateChild(cWStringView element, const tAttributeList& attributes) {
    if (element == u"CODE") {
        SetCode(ParseChild<cXmlNode_CODE>(element, attributes));
        return *m_code;
    }
    if (element != u"PARAMETER") throw errors::SkipUnpushedNode;

    const auto parameter = ParseChild<cXmlNode_PARAMETER>(element, attributes);
    const tErrorID status = AddParameter(parameter);
    if (status == errors::DuplicateParameter) {
        Refuse(errors::DuplicateParameterInMethod, parameter->GetDeclaration()->GetName(), m_record->GetName(),
               GetClassName());
    }
    if (status.Failed()) Refuse(status, GetClassName(), kMaxCount);
    return *parameter;
}

tErrorID cXmlNode_MESSAGE::AddParameter(tInterfacePtr<cXmlNode_PARAMETER> parameter) {
    if (m_variables->GetVariableCount() >= kMaxCount) return errors::TooManyParametersInClass;
    if (!m_variables->AddParameter(parameter->GetDeclaration())) return errors::DuplicateParameter;
    m_parameters.push_back(std::move(parameter));
    return errors::NoError;
}

void cXmlNode_MESSAGE::SetCode(tInterfacePtr<cXmlNode_CODE> code) {
    m_code = std::move(code);
    m_record->SetDefinition(this, &*m_variables);
}

void cXmlNode_MESSAGE::AddText(cWStringView text, tTextOrigins origins) {
    if (m_code) m_code->AddText(text, origins);
}

void cXmlNode_MESSAGE::EndElement(cWStringView) {
    cClassLibrary& library = cCompilerObjectCatalog::GetClassLibrary();
    cClassDeclaration* owner = m_symbols.GetCurrentClass();
    if (!owner) throw errors::BadInternalState;

    const cMessageDeclaration* match = library.FindMessageByName(*m_record);
    if (!match && !cClassLibrary::IsOverridableName(m_record->GetName())) {
        m_diagnostics.Report(errors::OverloadingNotAllowed, m_record->GetName());
    } else if (owner->FindSameSignature(*m_record) != 0) {
        m_diagnostics.Report(errors::SymbolDefinedInElement, m_record->GetName(), owner->GetName());
    } else {
        TakeIdFrom(match, library);
        owner->AddMessage(m_record);
    }
}

void cXmlNode_MESSAGE::RegisterSymbol() {
    cClassLibrary& library = cCompilerObjectCatalog::GetClassLibrary();
    TakeIdFrom(library.FindMessageByName(*m_record), library);
}

// The message keeps its own record even when there is a match: its script knows the parameters by its own names.
void cXmlNode_MESSAGE::TakeIdFrom(const cMessageDeclaration* match, cClassLibrary& library) {
    if (!match) {
        library.AddItem(ItemKind::Message, *m_record);
        return;
    }
    m_record->SetId(match->GetId());
    m_record->SetVersionMask(match->GetVersionMask());
    m_record->SetDeprecationMask(match->GetDeprecationMask());
}

void cXmlNode_MESSAGE::Compile() {
    m_symbols.SetCurrentMethod(*m_record);
    m_code->Compile();
    m_variables->ForgetLocalNames();
    if (m_variables->GetVariableCount() > kMaxCount) {
        m_diagnostics.Report(errors::TooManyParametersInClass, GetClassName(), kMaxCount);
    }
}

void cXmlNode_MESSAGE::WriteTo(cBitWriter& writer) {
    writer.WriteUnsigned(m_record->GetId());
    writer.WriteBitField(m_variables->GetVariableCount(), kCountBits);
    writer.WriteBitField(kCodePrefix, kCodePrefixBits);
    if (m_code) m_code->WriteTo(writer);
}

std::uint64_t cXmlNode_MESSAGE::GetCodeSize() const {
    const std::uint64_t codeSize = m_code ? m_code->GetCodeSize() : 0;
    return cBitWriter::SizeOfUnsigned(m_record->GetId()) + kCountBits + kCodePrefixBits + codeSize;
}

void cXmlNode_MESSAGE::WriteText(tTextSink& sink, unsigned depth) const {
    WriteStartTag(sink, kElement, {{u"name", m_record->GetName()}}, u">");
    for (const auto& parameter : m_parameters) parameter->WriteText(sink, depth + 1);
    WriteEndTag(sink, kElement);
}

cWStringView cXmlNode_MESSAGE::GetClassName() const {
    const cClassDeclaration* owner = m_symbols.GetCurrentClass();
    return owner ? owner->GetName() : cWStringView();
}

}  // namespace gelvan
