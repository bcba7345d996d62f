#pragma once

#include "xml/elements/DeclaringNode.h"

namespace gelvan {

// Declares an instance of a class that was declared before it, and has the player create it.
class cXmlNode_OBJECT_DECLARE final : public TDeclaringNode<cObjectDeclaration> {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_OBJECT_DECLARE;

    // Declares a finished record. UnknownSymbol when its class is not declared, KeyAlreadyExists when its name is.
    static tResult<tInterfacePtr<cXmlNode_OBJECT_DECLARE>> Create(cObjectDeclaration& record);

    void Parse(const tAttributeList& attributes) override;
    void WriteTo(cBitWriter& writer) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;
};

}  // namespace gelvan
