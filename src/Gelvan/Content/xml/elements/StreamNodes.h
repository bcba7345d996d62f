#pragma once

#include "xml/XmlNode.h"

namespace gelvan {

// Writes the header of the stream. Its "version" is read by the document handler, before this node exists.
class cXmlNode_BEGIN_STREAM final : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_BEGIN_STREAM;

    void WriteTo(cBitWriter& writer) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;
};

// Writes the trailer of the stream.
class cXmlNode_END_STREAM final : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_END_STREAM;

    void Parse(const tAttributeList& attributes) override;
    void WriteTo(cBitWriter& writer) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;
};

}  // namespace gelvan
