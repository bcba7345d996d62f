#include "xml/elements/TemplateNode.h"

#include "compiler/symbols/Constant.h"
#include "framework/objects/Services.h"
#include "framework/values/NamedValueSet.h"

namespace gelvan {
namespace {

ValueTag TagOf(Type type) {
    switch (type) {
        case Type::Long: return ValueTag::Long;
        case Type::Float: return ValueTag::Float;
        case Type::Bool: return ValueTag::Bool;
        case Type::String: return ValueTag::String;
        default: return ValueTag::None;
    }
}

}  // namespace

void cXmlNode_TEMPLATE::Parse(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    const cWStringView typeName = attributes.Get(u"type");
    const ValueTag tag = TagOf(cConstant::TypeFromName(typeName));
    if (tag == ValueTag::None) Refuse(errors::InvalidAttributeValue, u"type", name, typeName);
    GetService<cNamedValueSet>().Set(name, cWString(attributes.Get(u"value")), static_cast<std::uint8_t>(tag));
}

void cXmlNode_TEMPLATE::WriteText(tTextSink& sink, unsigned) const {
    sink << u"<TEMPLATE/>\n";
}

}  // namespace gelvan
