#pragma once

#include <platform/Types.h>

#include <memory>

#include "xml/XmlNode.h"
#include "xml/declarations/FileDeclaration.h"

namespace gelvan {

// One picture file of a bitmap. It is read at once, from the document's folder when its path is relative, unless the
// document named it so before, and its bytes are the node's part of the stream. "near" has no effect.
class cXmlNode_FILE : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_FILE;

    void Parse(const tAttributeList& attributes) final;
    // Also gives the record its type. FileHasNoExtension and ObjectNotRegistered (an unknown extension) are left to the
    // caller to report; FailedToRetrieveFile and ContentTooLarge have been reported.
    tErrorID Attach(cDeclaration& record) final;

    void WriteTo(cBitWriter& writer) final { writer.WriteRawBits(GetContent()); }
    // In bytes, unlike that of any other node.
    std::uint64_t GetCodeSize() const final { return GetContent().size(); }

    const tInterfacePtr<cFileDeclaration>& GetDeclaration() const { return m_record; }

protected:
    // Finds the type of the record's file and reads it.
    virtual tErrorID Load();
    // Reports its failure as well. Ends the parse when the pictures so far are more than a stream can hold.
    tErrorID LoadContent();
    std::span<const std::uint8_t> GetContent() const {
        return m_content ? std::span<const std::uint8_t>(*m_content) : std::span<const std::uint8_t>();
    }
    [[noreturn]] void RefuseType(tErrorID reason) const;

private:
    void CountContent(std::uint64_t size) const;

    tInterfacePtr<cFileDeclaration> m_record;
    std::shared_ptr<const platform::Bytes> m_content;  // shared by every mention of the file
};

}  // namespace gelvan
