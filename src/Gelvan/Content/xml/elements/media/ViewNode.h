#pragma once

#include "xml/elements/DeclaringNode.h"

namespace gelvan {

// Names a bitmap for the view that holds it.
class cXmlNode_MATERIAL final : public cXmlNode {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_MATERIAL;

    // UnknownSymbol when no bitmap has the name.
    static tResult<tInterfacePtr<cXmlNode_MATERIAL>> Create(cWStringView name);

    void Parse(const tAttributeList& attributes) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;

    const cWString& GetName() const { return m_name; }

private:
    cWString m_name;
};

// Declares a view. Its class may be declared later; its materials must come before it.
class cXmlNode_VIEW_DECLARE final : public TDeclaringNode<cViewDeclaration> {
public:
    static constexpr ClassId kClassId = ClassId::XmlNode_VIEW_DECLARE;

    // Declares a record that has all but its materials. KeyAlreadyExists when its name is taken.
    static tResult<tInterfacePtr<cXmlNode_VIEW_DECLARE>> Create(cViewDeclaration& record);
    // An unknown material is reported and UnknownSymbol thrown; one too many is reported and SkipPushedNode thrown.
    void AddMaterial(tInterfacePtr<cXmlNode_MATERIAL> material);

    void Parse(const tAttributeList& attributes) override;
    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) override;
    void SetAttribute(cWStringView attribute, tHandle namedValue) override;
    void WriteTo(cBitWriter& writer) override;
    void WriteText(tTextSink& sink, unsigned depth) const override;

private:
    void ParseAttribute(const tViewAttributeInfo& info, cWStringView text);
    void ReportBadAttribute(tErrorID status, const tViewAttributeInfo& info, cWStringView text) const;

    std::vector<tInterfacePtr<cXmlNode_MATERIAL>> m_materials;
};

}  // namespace gelvan
