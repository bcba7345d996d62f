#pragma once

#include "xml/elements/DeclaringNode.h"
#include "xml/elements/media/FileNode.h"

namespace gelvan {

// Declares a bitmap, and writes it with the bytes of its files.
class cXmlNode_BITMAP_DECLARE : public TDeclaringNode<cBitmapDeclaration> {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_BITMAP_DECLARE;

    void Parse(const tAttributeList& attributes) final;
    tErrorID Attach(cDeclaration& record) final;
    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) final;
    void SetAttribute(cWStringView attribute, tHandle namedValue) final;
    void WriteTo(cBitWriter& writer) final;
    void WriteText(tTextSink& sink, unsigned depth) const final;

    // Fails, or throws, as cBitmapDeclaration::AddFile does.
    [[nodiscard]] tErrorID AddFile(tInterfacePtr<cXmlNode_FILE> file);

private:
    void ParseTrigger(cWStringView text);

    std::vector<tInterfacePtr<cXmlNode_FILE>> m_files;  // in document order
};

}  // namespace gelvan
