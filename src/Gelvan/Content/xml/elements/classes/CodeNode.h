#pragma once

#include "compiler/script/CompiledScript.h"
#include "compiler/script/ScriptPlaces.h"
#include "xml/XmlNode.h"
#include "xml/declarations/CodeBody.h"

namespace gelvan {

// Holds one script: its text and, once it is compiled, its bits.
class cXmlNode_CODE final : public cXmlNode, public tCodeBody {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_CODE;

    static tInterfacePtr<cXmlNode_CODE> Create(cWStringView text);

    void AddText(cWStringView text, tTextOrigins origins) override;
    void WriteTo(cBitWriter& writer) override;
    std::uint64_t GetCodeSize() const override { return m_code.GetSize(); }
    void WriteText(tTextSink& sink, unsigned depth) const override;

    cWStringView GetText() const override { return m_text; }
    void SetText(cWStringView text) override { m_text = text; }
    void AppendText(cWStringView text) override { m_text += text; }
    void InsertGenerated(std::size_t index, cWStringView statements) override;
    tScriptPlaces& GetPlaces() override { return m_places; }
    bool IsCompiled() const override { return m_compiled; }
    // In the symbol table's current class and method.
    void Compile() override;

private:
    cWString m_text;
    tGeneratedText m_generated;
    tScriptPlaces m_places;
    cCompiledScript m_code;
    bool m_compiled = false;
};

}  // namespace gelvan
