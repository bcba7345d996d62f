#pragma once

#include "SimpleZEML/SimpleZEMLNode.h"

namespace gelvan {

class cOnCreateText;

// IMG: a picture, and perhaps a second one that shows while the mouse is over it. Each becomes a bitmap of the stream.
// They are the materials of a view whose placement is bound to members of the element's class, so that a script moves
// the picture by assigning to them.
class cSimpleZEMLNodeIMG : public cSimpleZEMLNode {
public:
    explicit cSimpleZEMLNodeIMG(Markup markup = Markup::V11) : cSimpleZEMLNode(kinds::Image, markup, s_instances) {}

private:
    void CheckAttributes(const tAttributeList& attributes) final;
    void ExpandResources(const tAttributeList& attributes) final;
    cWString GetOnCreateText(const tAttributeList& attributes) const final;

    bool ExpandBitmap(cWStringView name, cWStringView path);
    tInterfacePtr<cXmlNode> LoadPicture(cWStringView path) const;
    void ExpandView(std::span<const cWString> materials);
    void AppendVisibility(cOnCreateText& text, cWStringView visible) const;
    cWString GetViewName() const { return GetName() + u"@View"; }

    static inline InstanceCounter s_instances;
    std::uint8_t m_trigger = 0;  // of both bitmaps
    bool m_hasView = false;      // false when a picture could not be had, which has been reported
};

using cSimpleZEMLNodeIMG12 = TMarkup12<cSimpleZEMLNodeIMG>;

}  // namespace gelvan
