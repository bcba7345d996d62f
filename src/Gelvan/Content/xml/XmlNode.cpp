#include "xml/XmlNode.h"

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/SymbolTable.h"
#include "xml/catalogs/NodeCatalogs.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {

cXmlNode::cXmlNode() : m_symbols(GetService<cSymbolTable>()), m_diagnostics(GetService<cCompileErrors>()) {}

void cXmlNode::Parse(const tAttributeList&) {}

tErrorID cXmlNode::Attach(cDeclaration&) {
    return errors::NotImplemented;
}

cXmlNode& cXmlNode::CreateChild(cWStringView, const tAttributeList&) {
    throw errors::SkipUnpushedNode;
}

void cXmlNode::AddText(cWStringView, tTextOrigins) {}

void cXmlNode::EndElement(cWStringView) {}

void cXmlNode::SetAttribute(cWStringView, tHandle) {}

void cXmlNode::WriteTo(cBitWriter&) {}

cStreamHandle* cXmlNode::Write() {
    if (HasNoStream()) return nullptr;
    m_stream = std::make_unique<cStreamHandle>();
    cBitWriter writer(*m_stream);
    WriteTo(writer);
    return m_stream.get();
}

void cXmlNode::ReleaseStream() {
    m_stream.reset();
    m_released = true;
}

void cXmlNode::WriteText(tTextSink&, unsigned) const {}

std::size_t cXmlNode::GetTextLength() const {
    cStringSink sink;
    WriteText(sink, 0);
    return sink.Text().size();
}

cScope& cXmlNode::GetScope() const {
    cScope* scope = m_symbols.GetCurrentScope();
    if (!scope) throw errors::BadInternalState;
    return *scope;
}

void cXmlNode::CheckName(cWStringView name, cWStringView element, EmptyName empty) const {
    const tNameCheck check = cCompilerObjectCatalog::GetClassLibrary().CheckDeclaredName(name);
    if (!check.status.Failed()) return;

    if (check.status == errors::InvalidName) {
        Refuse(errors::MalformedSymbolInNode, name, check.character, u"node", element);
    }
    if (check.status == errors::ReservedKeyword || empty == EmptyName::ReservedWord) {
        Refuse(errors::ReservedWordInNode, name, u"node", element);
    }
    Refuse(errors::InvalidAttributeValue, u"name", element, u"(No name)");
}

void cXmlNode::RefuseList(tErrorID error, tFormatArguments insertions) const {
    m_diagnostics.ReportList({}, error, insertions);
    throw errors::SkipPushedNode;
}

void cXmlNode::FailInternally(cWStringView source, std::uint32_t line) const {
    m_diagnostics.Report(errors::InternalParserError, source, line);
    throw errors::InternalParserError;
}

tInterfacePtr<cXmlNode> cXmlNode::ParseChildNode(cWStringView element, const tAttributeList& attributes) const {
    const auto child = cXmlNodeInfoService::GetCatalog().CreateNode(element);
    if (!child) {
        m_diagnostics.Report(errors::UnimplementedXmlNode);
        throw errors::SkipUnpushedNode;
    }
    child.Value()->Parse(attributes);
    return child.Value();
}

void WriteStartTag(tTextSink& sink, cWStringView element,
                   std::initializer_list<std::pair<cWStringView, cWStringView>> attributes, cWStringView close) {
    sink << u"<" << element << u" ";
    for (const auto& [name, value] : attributes) {
        if (!value.empty()) sink << name << u"=\"" << value << u"\" ";
    }
    sink << close << u"\n";
}

void WriteEndTag(tTextSink& sink, cWStringView element) {
    sink << u"</" << element << u">\n";
}

}  // namespace gelvan
