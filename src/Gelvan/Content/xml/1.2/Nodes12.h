#pragma once

#include "xml/elements/classes/VariableNodes.h"
#include "xml/elements/media/BitmapNode.h"

// The elements that markup 1.2 changes. Arrays and variables of a class come with its member record.
namespace gelvan {

class cXmlNode_MEMBER12 final : public cXmlNode_MEMBER {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_MEMBER12;

private:
    void CheckVariableName(cWStringView name) const override;
};

class cXmlNode_PARAMETER12 final : public cXmlNode_PARAMETER {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_PARAMETER12;

private:
    void CheckVariableName(cWStringView name) const override;
};

// Also knows a picture by its content, where the extension does not tell. When neither does, both Parse and Attach
// report it and throw the look-up's status.
class cXmlNode_FILE12 final : public cXmlNode_FILE {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_FILE12;

private:
    tErrorID Load() override;
};

class cXmlNode_BITMAP_DECLARE12 final : public cXmlNode_BITMAP_DECLARE {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_BITMAP_DECLARE12;
};

}  // namespace gelvan
