#include "SimpleZEML/EventNodes.h"

#include <platform/Text.h>

#include "SimpleZEML/OnCreateText.h"

namespace gelvan {
namespace {

using enum Presence;
using enum ValueForm;
using enum Versions;

// clang-format off
constexpr tAttributeRule kPeriod    {u"period",    Unsigned, u"@period=%s;",    Both, Required};
constexpr tAttributeRule kAutostart {u"autostart", Bool,     u"@autostart=%s;", Both, Required};
constexpr tAttributeRule kRepeat    {u"repeat",    Unsigned, u"@repeat=%s; ",   Both, Required};
constexpr tAttributeRule kEvent     {u"event",     Unsigned, u"@event=%s;",     Both, Required};
// clang-format on

}  // namespace

cWString cSimpleZEMLNodeTIMER::GetOnCreateText(const tAttributeList& attributes) const {
    cOnCreateText text(attributes, GetName(), GetMarkup(), u"super();");
    text.AppendAttribute(kPeriod);
    text.AppendAttribute(kAutostart);
    if (const cWString repeat = platform::ToLower(attributes.Get(kRepeat.name)); repeat == u"infinite") {
        text.Append(u"@repeat = 0;");
    } else {
        text.AppendValue(kRepeat, repeat);
    }
    return text.Finish(u"init(); ");
}

cWString cSimpleZEMLNodeBROWSER_EVENT::GetOnCreateText(const tAttributeList& attributes) const {
    cOnCreateText text(attributes, GetName(), GetMarkup(), u"super();");
    text.AppendAttribute(kEvent);
    return text.Finish(u"init(); ");
}

cWString cSimpleZEMLNodeBGEVENT::GetOnCreateText(const tAttributeList&) const {
    return u"super(); init();";
}

}  // namespace gelvan
