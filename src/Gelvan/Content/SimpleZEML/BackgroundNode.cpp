#include "SimpleZEML/BackgroundNode.h"

#include "SimpleZEML/OnCreateText.h"
#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/Constant.h"
#include "xml/DocumentLoader.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {
namespace {

using enum ValueForm;
using enum Versions;

// clang-format off
constexpr tAttributeRule kPlayback[] = {
    {u"volume", Level,    u"@volume=%s;",    Only11},
    {u"volume", Level,    u"Setvolume(%s);", Only12},
    {u"loop",   Positive, u"@loop=%s;",      Only11},
    {u"loop",   Positive, u"Setloop(%s);",   Only12},
};

constexpr tAttributeRule kMode{u"mode", Unsigned, u"Setmode(%s);", Only12};

constexpr tAttributeRule kAppearance[] = {
    {u"x",      Long,     u"Setx(%s);",      Only12},
    {u"y",      Long,     u"Sety(%s);",      Only12},
    {u"width",  Long,     u"Setwidth(%s);",  Only12},
    {u"height", Long,     u"Setheight(%s);", Only12},
    {u"color",  Unsigned, u"Setcolor(%s);",  Only12},
};
// clang-format on

// The editor leaves this mode, 0x40004, out of its documents.
constexpr cWStringView kDefaultMode = u"262148";

cWString ToStringLiteral(cWStringView text) {
    cWString literal(text);
    Replace(literal, u"\\", u"\\\\");
    Replace(literal, u"\"", u"\\\"");
    return u'"' + literal + u'"';
}

}  // namespace

void cSimpleZEMLNodeBACKGROUND::Parse(const tAttributeList& attributes) {
    if (cDocumentLoader::HasBackground()) Refuse(errors::OnlyOneElementAllowed, GetKind().element);
    cDocumentLoader::SetHasBackground();
    cSimpleZEMLNode::Parse(attributes);
}

cWString cSimpleZEMLNodeBACKGROUND::MakeInstanceName(std::uint32_t instance) const {
    return Format(u"%s%d", GetKind().namePrefix, instance);
}

cWString cSimpleZEMLNodeBACKGROUND::GetOnCreateText(const tAttributeList& attributes) const {
    cOnCreateText text(attributes, GetName(), GetMarkup(), u"super();");
    text.Append(GetAutostartText(attributes.Get(u"autostart")));
    text.Append(Format(u"@src=%s;", ToStringLiteral(attributes.Get(u"src"))));
    text.AppendAttributes(kPlayback);
    const cWStringView mode = attributes.Get(kMode.name);
    text.AppendValue(kMode, mode.empty() ? kDefaultMode : mode);
    text.AppendAttributes(kAppearance);
    return text.Finish(u"init();");
}

cWStringView cSimpleZEMLNodeBACKGROUND::GetAutostartText(cWStringView attribute) const {
    if (const std::optional<bool> autostart = cCompilerObjectCatalog::GetTypeService().ParseBool(attribute)) {
        return *autostart ? u"@autostart=true;@stopped = false;" : u"@autostart=false;@stopped = true;";
    }
    m_diagnostics.Report(errors::AttributeValueReplaced, u"autostart", GetName(), attribute, u"false");
    return u"@stopped = true;";
}

}  // namespace gelvan
