#pragma once

#include "compiler/symbols/MethodScope.h"
#include "xml/elements/classes/CodeNode.h"
#include "xml/elements/classes/VariableNodes.h"

namespace gelvan {

class cClassLibrary;

// One method or event handler of the current class, with its parameters and, unless it has no CODE, its script.
// Others reach the script through the record's GetCodeBody.
class cXmlNode_MESSAGE final : public cXmlNode, private tCodeBody {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_MESSAGE;

    ~cXmlNode_MESSAGE() override;

    // To make a message that stands in no document: Create around a record that has only its name, AddParameter,
    // RegisterSymbol, SetCode, and cXmlNode_CLASS_DECLARE::AddMessage.
    static tInterfacePtr<cXmlNode_MESSAGE> Create(cMessageDeclaration& record);
    // DuplicateParameter for a name that is taken, TooManyParametersInClass beyond what the stream can number.
    [[nodiscard]] tErrorID AddParameter(tInterfacePtr<cXmlNode_PARAMETER> parameter);
    // Gives the message its id: that of a built-in or declared message of its signature, else a new one.
    void RegisterSymbol();
    void SetCode(tInterfacePtr<cXmlNode_CODE> code);

    const tInterfacePtr<cMessageDeclaration>& GetDeclaration() const { return m_record; }

    void Parse(const tAttributeList& attributes) override;
    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) override;
    void AddText(cWStringView text, tTextOrigins origins) override;
    // Files the message with the current class, now that its signature is complete.
    void EndElement(cWStringView element) override;
    void WriteTo(cBitWriter& writer) override;
    std::uint64_t GetCodeSize() const override;
    void WriteText(tTextSink& sink, unsigned depth) const override;

private:
    // The record offers these only when there is a code node.
    cWStringView GetText() const override { return m_code->GetText(); }
    void SetText(cWStringView text) override { m_code->SetText(text); }
    void AppendText(cWStringView text) override { m_code->AppendText(text); }
    void InsertGenerated(std::size_t index, cWStringView statements) override {
        m_code->InsertGenerated(index, statements);
    }
    tScriptPlaces& GetPlaces() override { return m_code->GetPlaces(); }
    bool IsCompiled() const override { return m_code->IsCompiled(); }
    void Compile() override;

    void Hold(cMessageDeclaration& record);
    void TakeIdFrom(const cMessageDeclaration* match, cClassLibrary& library);
    cWStringView GetClassName() const;

    tInterfacePtr<cMessageDeclaration> m_record;
    std::optional<cMethodScope> m_variables;
    std::vector<tInterfacePtr<cXmlNode_PARAMETER>> m_parameters;
    tInterfacePtr<cXmlNode_CODE> m_code;
};

}  // namespace gelvan
