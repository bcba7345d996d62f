#pragma once

#include "SimpleZEML/SimpleZEMLNode.h"

namespace gelvan {

// BACKGROUND: the picture or movie behind everything else; a document has at most one. Its file is not part of the
// stream: the player opens "src" when the scene runs.
class cSimpleZEMLNodeBACKGROUND : public cSimpleZEMLNode {
public:
    explicit cSimpleZEMLNodeBACKGROUND(Markup markup = Markup::V11)
        : cSimpleZEMLNode(kinds::Background, markup, s_instances) {}

    void Parse(const tAttributeList& attributes) final;

private:
    cWString MakeInstanceName(std::uint32_t instance) const final;
    cWString GetOnCreateText(const tAttributeList& attributes) const final;
    cWStringView GetEventOwner() const final { return GetKind().element; }

    cWStringView GetAutostartText(cWStringView attribute) const;

    static inline InstanceCounter s_instances;
};

using cSimpleZEMLNodeBACKGROUND12 = TMarkup12<cSimpleZEMLNodeBACKGROUND>;

}  // namespace gelvan
