#include "xml/XmlDocument.h"

#include "framework/objects/Services.h"

namespace gelvan {
namespace {

constexpr cWStringView kHeaderText =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    u"<!DOCTYPE ZEML PUBLIC \"+//Vellastrom//Vellastrom Stream Markup Language//US\" "
    u"\"D:\\Server\\vellastrom.xml\\zeml.dtd\" >\n"
    u"\n"
    u"<!-- ZEML-Serialize DEBUT DE DOCUMENT ZEML -->\n"
    u"\n";
constexpr cWStringView kEndText = u"\n<!-- ZEML-Serialize FIN DE DOCUMENT ZEML -->\n";

}  // namespace

cXmlNode& cXmlDocument::CreateChild(cWStringView, const tAttributeList& attributes) {
    m_output = nullptr;
    m_root = CreateInstance<cXmlNode>(ClassId::XmlNode_ZEML);
    m_root->Parse(attributes);
    return *m_root;
}

void cXmlDocument::WriteTo(cBitWriter& writer) {
    if (m_root) m_root->WriteTo(writer);
    WritePendingChildren(writer);
}

cStreamHandle* cXmlDocument::Write() {
    if (HasNoStream()) return nullptr;
    if (!m_output) m_output = m_root->Write();
    cBitWriter writer(*m_output);
    WritePendingChildren(writer);
    return m_output;
}

void cXmlDocument::WritePendingChildren(cBitWriter& writer) {
    const std::scoped_lock lock(m_mutex);
    const std::size_t count = std::min(std::exchange(m_pendingCount, 0), m_children.size());
    for (const auto& child : std::span(m_children).last(count)) {
        if (!child->HasNoStream()) child->WriteTo(writer);
    }
}

void cXmlDocument::ReleaseStream() {
    m_output = nullptr;
    if (m_root) m_root->ReleaseStream();
}

void cXmlDocument::WriteText(tTextSink& sink, unsigned depth) const {
    sink << kHeaderText;
    if (m_root) m_root->WriteText(sink, depth);
    sink << kEndText;
}

tErrorID cXmlDocument::Serialize(tTextSink& sink) const {
    WriteText(sink, 0);
    return sink.Finish();
}

void cXmlDocument::BeginChange() {
    const std::scoped_lock lock(m_mutex);
    m_changedChildren = m_children;
}

tErrorID cXmlDocument::Add(tInterfacePtr<cXmlNode> node) {
    const std::scoped_lock lock(m_mutex);
    if (!m_changedChildren) return errors::InvalidFunctionCall;
    m_changedChildren->push_back(std::move(node));
    return errors::NoError;
}

void cXmlDocument::EndChange(bool commit) {
    const std::scoped_lock lock(m_mutex);
    if (commit && m_changedChildren) {
        m_children = std::move(*m_changedChildren);
        ++m_pendingCount;
    }
    m_changedChildren.reset();
}

std::size_t cXmlDocument::GetChildCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_children.size();
}

}  // namespace gelvan
