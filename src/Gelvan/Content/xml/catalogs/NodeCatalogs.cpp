#include "xml/catalogs/NodeCatalogs.h"

#include "compiler/nodes/CodeNode.h"
#include "framework/objects/Services.h"
#include "xml/XmlNode.h"

namespace gelvan {
namespace {

using enum ClassId;

struct tElement {
    cWStringView name;
    tVersionedClass classes;
};

// TEMPLATE has a node class, but is part of neither version.
// clang-format off
constexpr tElement kElements[] = {
    // element            markup 1.1                    markup 1.2, where it differs
    {u"ZEML",             {XmlNode_ZEML}},
    {u"BEGIN_STREAM",     {XmlNode_BEGIN_STREAM}},
    {u"END_STREAM",       {XmlNode_END_STREAM}},
    {u"CLASS_DECLARE",    {XmlNode_CLASS_DECLARE}},
    {u"MEMBER",           {XmlNode_MEMBER,              XmlNode_MEMBER12}},
    {u"MESSAGE",          {XmlNode_MESSAGE}},
    {u"PARAMETER",        {XmlNode_PARAMETER,           XmlNode_PARAMETER12}},
    {u"CODE",             {XmlNode_CODE}},
    {u"OBJECT_DECLARE",   {XmlNode_OBJECT_DECLARE}},
    {u"BITMAP_DECLARE",   {XmlNode_BITMAP_DECLARE,      XmlNode_BITMAP_DECLARE12}},
    {u"FILE",             {XmlNode_FILE,                XmlNode_FILE12}},
    {u"VIEW_DECLARE",     {XmlNode_VIEW_DECLARE}},
    {u"MATERIAL",         {XmlNode_MATERIAL}},
    {u"IMG",              {SimpleZEMLNodeIMG,           SimpleZEMLNodeIMG12}},
    {u"TIMER",            {SimpleZEMLNodeTIMER,         SimpleZEMLNodeTIMER12}},
    {u"BACKGROUND",       {SimpleZEMLNodeBACKGROUND,    SimpleZEMLNodeBACKGROUND12}},
    {u"BROWSER_EVENT",    {SimpleZEMLNodeBROWSER_EVENT, SimpleZEMLNodeBROWSER_EVENT12}},
    {u"BACKGROUND_EVENT", {SimpleZEMLNodeBGEVENT,       SimpleZEMLNodeBGEVENT12}},
};

constexpr tVersionedClass kVersionedCodeNodes[] = {
    {CodeNode_CALL,     CodeNode_CALL12},
    {CodeNode_TERM,     CodeNode_TERM12},
    {CodeNode_OPERATOR, CodeNode_OPERATOR12},
    {CodeNode_UNARY,    CodeNode_UNARY12},
};
// clang-format on

template <class Node>
tResult<tInterfacePtr<Node>> TryCreate(ClassId id) {
    try {
        return CreateInstance<Node>(id);
    } catch (const tErrorID& failure) {
        return failure;
    }
}

}  // namespace

tResult<tInterfacePtr<cXmlNode>> cXmlNodeCatalog::CreateNode(cWStringView element) const {
    const auto* row = std::ranges::find(kElements, element, &tElement::name);
    if (row == std::end(kElements)) return errors::NotImplemented;
    return TryCreate<cXmlNode>(row->classes.For(GetMarkup()));
}

tResult<tInterfacePtr<cXmlNode>> cXmlNodeCatalog::CreateNodeFor(cWStringView element, cDeclaration& record) const {
    auto node = CreateNode(element);
    if (!node) return node;
    const tErrorID status = node.Value()->Attach(record);
    if (status.Failed()) return status;
    return node;
}

const cXmlNodeCatalog& cXmlNodeInfoService::GetCatalog() {
    return GetService<cXmlNodeCatalog>(tVersionedClass{XmlNodeCatalog, XmlNodeCatalog12}.For(GetCurrentMarkup()));
}

tResult<tInterfacePtr<cCodeNode>> cCodeNodeCatalog::CreateNode(ClassId requested) const {
    const auto* row = std::ranges::find(kVersionedCodeNodes, requested, &tVersionedClass::v11);
    return TryCreate<cCodeNode>(row == std::end(kVersionedCodeNodes) ? requested : row->For(GetMarkup()));
}

const cCodeNodeCatalog& cCodeNodeInfoService::GetCatalog() {
    return GetService<cCodeNodeCatalog>(tVersionedClass{CodeNodeCatalog, CodeNodeCatalog12}.For(GetCurrentMarkup()));
}

}  // namespace gelvan
