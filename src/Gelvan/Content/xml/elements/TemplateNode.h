#pragma once

#include "xml/XmlNode.h"

namespace gelvan {

// Defines one of the compile's named values. No markup version lists the element.
class cXmlNode_TEMPLATE final : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_TEMPLATE;

    void Parse(const tAttributeList& attributes) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;
};

}  // namespace gelvan
