#include "xml/elements/classes/CodeNode.h"

#include "compiler/script/Compiler.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {

tInterfacePtr<cXmlNode_CODE> cXmlNode_CODE::Create(cWStringView text) {
    auto node = MakeObject<cXmlNode_CODE>();
    node->SetText(text);
    return node;
}

void cXmlNode_CODE::AddText(cWStringView text, tTextOrigins origins) {
    if (m_places.GetElementPlace().line == 0 && !origins.empty()) m_places.SetElementPlace(origins.front().place);
    m_places.Add(m_text.size(), text.size(), origins);
    AppendText(text);
}

void cXmlNode_CODE::InsertGenerated(std::size_t index, cWStringView statements) {
    m_text.insert(index, statements);
    m_generated = {index, statements.size()};
}

void cXmlNode_CODE::Compile() {
    cCompiler& compiler = cCompilerObjectCatalog::GetCompiler();
    compiler.SetScript(m_text, m_generated, &m_places);
    m_code = compiler.CompileScript();
    m_compiled = true;
}

void cXmlNode_CODE::WriteTo(cBitWriter& writer) {
    m_code.Write(writer);
}

void cXmlNode_CODE::WriteText(tTextSink& sink, unsigned) const {
    sink << u"<CODE>\n" << m_text << u"\n</CODE>\n";
}

}  // namespace gelvan
