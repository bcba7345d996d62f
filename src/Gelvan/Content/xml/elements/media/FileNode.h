#pragma once

#include <vector>

#include "xml/XmlNode.h"
#include "xml/declarations/FileDeclaration.h"

namespace gelvan {

// One picture file of a bitmap. It is read at once, from the document's folder when its path is relative, and its
// bytes are the node's part of the stream. "near" has no effect.
class cXmlNode_FILE : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_FILE;

    void Parse(const tAttributeList& attributes) final;
    // Also gives the record its type. FileHasNoExtension and ObjectNotRegistered (an unknown extension) are left to the
    // caller to report; FailedToRetrieveFile and ContentTooLarge have been reported.
    tErrorID Attach(cDeclaration& record) final;

    void WriteTo(cBitWriter& writer) final { writer.WriteRawBits(m_content); }
    // In bytes, unlike that of any other node.
    std::uint64_t GetCodeSize() const final { return m_content.size(); }

    const tInterfacePtr<cFileDeclaration>& GetDeclaration() const { return m_record; }

protected:
    // Finds the type of the record's file and reads it.
    virtual tErrorID Load();
    // Reports its failure as well. Ends the parse when the pictures so far are more than a stream can hold.
    tErrorID LoadContent();
    std::span<const std::uint8_t> GetContent() const { return m_content; }
    [[noreturn]] void RefuseType(tErrorID reason) const;

private:
    tInterfacePtr<cFileDeclaration> m_record;
    std::vector<std::uint8_t> m_content;
};

}  // namespace gelvan
