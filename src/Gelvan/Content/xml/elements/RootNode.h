#pragma once

#include <vector>

#include "xml/XmlNode.h"

namespace gelvan {

// The root element. Its part of the stream is the whole: its children's parts in document order, and padding to a
// multiple of 32 bits. Once the document has had its END_STREAM, the last child goes behind the padding.
class cXmlNode_ZEML final : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_ZEML;

    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) override;
    void WriteTo(cBitWriter& writer) override;

private:
    std::vector<tInterfacePtr<cXmlNode>> m_children;
};

}  // namespace gelvan
