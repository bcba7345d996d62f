#include "xml/elements/RootNode.h"

#include "framework/objects/Services.h"
#include "xml/VersionSelector.h"

namespace gelvan {
namespace {

// These have no meaning directly under the root. The DTD says so too, but only at the root's end tag, and a document
// may bring a DTD of its own.
constexpr cWStringView kMisplaced[] = {u"ZEML", u"MEMBER", u"MESSAGE", u"PARAMETER", u"CODE", u"FILE", u"MATERIAL"};

void WriteAll(cBitWriter& writer, std::span<const tInterfacePtr<cXmlNode>> nodes) {
    for (const auto& node : nodes) {
        if (!node->HasNoStream()) node->WriteTo(writer);
    }
}

}  // namespace

cXmlNode& cXmlNode_ZEML::CreateChild(cWStringView element, const tAttributeList& attributes) {
    if (std::ranges::find(kMisplaced, element) != std::end(kMisplaced)) Refuse(errors::UnimplementedXmlNode);
    return *m_children.emplace_back(ParseChild<cXmlNode>(element, attributes));
}

void cXmlNode_ZEML::WriteTo(cBitWriter& writer) {
    const std::span children(m_children);
    const std::size_t behindPadding = GetService<cVersionSelector>().GetStreamEnd() && !children.empty() ? 1 : 0;
    WriteAll(writer, children.first(children.size() - behindPadding));
    writer.AlignTo32Bits();
    WriteAll(writer, children.last(behindPadding));
}

}  // namespace gelvan
