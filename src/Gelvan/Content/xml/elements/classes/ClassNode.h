#pragma once

#include "xml/elements/DeclaringNode.h"
#include "xml/elements/classes/MessageNode.h"

namespace gelvan {

// Declares a class, and writes it with the code of its messages. Of its members the stream holds only their number.
class cXmlNode_CLASS_DECLARE final : public TDeclaringNode<cClassDeclaration> {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_CLASS_DECLARE;

    // Declares a record that has its name and its parent; the name's form is not checked. KeyAlreadyExists when it is
    // taken.
    static tResult<tInterfacePtr<cXmlNode_CLASS_DECLARE>> Create(cClassDeclaration& record);
    // Fails as cClassDeclaration::AddMember does.
    [[nodiscard]] tErrorID AddMember(tInterfacePtr<cXmlNode_MEMBER> member);
    // For a message that has its id, and that no end tag will file with the class.
    void AddMessage(tInterfacePtr<cXmlNode_MESSAGE> message);

    void Parse(const tAttributeList& attributes) override;
    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) override;
    void WriteTo(cBitWriter& writer) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;

private:
    std::vector<tInterfacePtr<cXmlNode_MEMBER>> m_members;
    std::vector<tInterfacePtr<cXmlNode_MESSAGE>> m_messages;
};

}  // namespace gelvan
