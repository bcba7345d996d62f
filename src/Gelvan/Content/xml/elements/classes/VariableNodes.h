#pragma once

#include "xml/XmlNode.h"
#include "xml/declarations/MemberDeclaration.h"

namespace gelvan {

// What MEMBER and PARAMETER of both versions share: the record of a name and a type.
class cXmlVariableNode : public cXmlNode {
public:
    tErrorID Attach(cDeclaration& record) final;

    // Null until the node has parsed its attributes or was given a record.
    const tInterfacePtr<cMemberDeclaration>& GetDeclaration() const { return m_record; }

protected:
    virtual void CheckVariableName(cWStringView name) const = 0;
    // Reads "name" and "type", and in markup 1.2 "array", into a new record.
    void ParseRecord(const tAttributeList& attributes);

    tInterfacePtr<cMemberDeclaration> m_record;
};

// A data member of the current class. As an operand of a script it writes the instruction that reads or assigns the
// variable of its name; nothing when no such variable is in reach.
class cXmlNode_MEMBER : public cXmlVariableNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_MEMBER;

    void Parse(const tAttributeList& attributes) final;
    void WriteTo(cBitWriter& writer) final;
    void WriteStore(cBitWriter& writer) const;
    std::uint64_t GetCodeSize() const final;

private:
    void CheckVariableName(cWStringView name) const override;
};

// A parameter of a message, which checks that its name is unique. "defaultvalue" has no effect.
class cXmlNode_PARAMETER : public cXmlVariableNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_PARAMETER;

    void Parse(const tAttributeList& attributes) final;

private:
    void CheckVariableName(cWStringView name) const override;
};

}  // namespace gelvan
