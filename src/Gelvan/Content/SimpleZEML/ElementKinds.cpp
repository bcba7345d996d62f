#include "SimpleZEML/ElementKinds.h"

#include <algorithm>

namespace gelvan {
namespace {

using enum Type;
using enum Versions;

constexpr bool kOut = true;
constexpr bool kCounted = true;

// clang-format off

// --- TIMER ---

constexpr tMemberRow kTimerMembers[] = {
    {u"@period",    Long},
    {u"@repeat",    Long},
    {u"@autostart", Bool},
    {u"@hTimer",    Handle},
    {u"@timerID",   Long},
    {u"@oldPeriod", Long},
    {u"@count",     Long},
};

constexpr tParameterRow kId[]             = {{u"id", Long}};
constexpr tParameterRow kNewPeriod[]      = {{u"newPeriod", Long}};
constexpr tParameterRow kNewRepeat[]      = {{u"newRepeat", Long}};
constexpr tParameterRow kCurPeriod[]      = {{u"curPeriod", Long, kOut}};
constexpr tParameterRow kCurCount[]       = {{u"curCount", Long, kOut}};
constexpr tParameterRow kCurRepeat[]      = {{u"curRepeat", Long, kOut}};
constexpr tParameterRow kTimerAutostart[] = {{u"isAutostart", Bool, kOut}};

constexpr tMethodRow kTimerMethods[] = {
    {u"OnCreate"},
    {u"OnDestroy"},
    {u"OnTimer", kId},
    {u"Start"},
    {u"Stop"},
    {u"init"},
    {u"Pause",   {}, Only12},
    {u"Resume",  {}, Only12},
};

constexpr tEventRow kTimerEvents[] = {
    {u"onload"},
    {u"onunload"},
    {u"ontime"},
    {u"onstart",  Only12},
    {u"onstop",   Only12},
    {u"onpause",  Only12},
    {u"onresume", Only12},
};

constexpr tMethodRow kTimerAccessors[] = {
    {u"Setperiod",    kNewPeriod},
    {u"Setrepeat",    kNewRepeat},
    {u"Getperiod",    kCurPeriod},
    {u"Getcount",     kCurCount},
    {u"Getrepeat",    kCurRepeat},
    {u"Getautostart", kTimerAutostart},
};

// --- IMG ---

constexpr tMemberRow kImageMembers[] = {
    {u"@src",              String},
    {u"@x",                Long},
    {u"@y",                Long},
    {u"@opacity",          Float},
    {u"@rotate",           Float},
    {u"@zindex",           Long},
    {u"@width",            Float},
    {u"@height",           Float},
    {u"@visible",          Bool},
    {u"@state",            Long},
    {u"@centerx",          Long},
    {u"@centery",          Long},
    {u"@hView",            Handle},
    {u"@hViewDeclaration", Handle},
    {u"@cursor",           Handle},
    {u"@hasCursor",        Bool},
    {u"@trigger",          Float, Only11},
    {u"@hasRollover",      Bool,  Only12},
};

constexpr tParameterRow kView[]       = {{u"hView", Handle}};
constexpr tParameterRow kClick[]      = {{u"hView", Handle}, {u"bLeftBtn", Bool}, {u"bMidBtn", Bool},
                                         {u"bRightBtn", Bool}, {u"bCtrl", Bool}, {u"bShift", Bool},
                                         {u"xPos", Long}, {u"yPos", Long}, {u"Button", Long}};
constexpr tParameterRow kViewCursor[] = {{u"hView", Handle}, {u"hCursor", Handle, kOut}};
constexpr tParameterRow kLong[]       = {{u"value", Long}};
constexpr tParameterRow kFloat[]      = {{u"value", Float}};
constexpr tParameterRow kNewVisible[] = {{u"newVisible", Bool}};
constexpr tParameterRow kNewCursor[]  = {{u"newCursor", Handle}};
constexpr tParameterRow kTheView[]    = {{u"theView", Handle, kOut}};
constexpr tParameterRow kOutLong[]    = {{u"value", Long, kOut}};
constexpr tParameterRow kOutFloat[]   = {{u"value", Float, kOut}};
constexpr tParameterRow kCurVisible[] = {{u"curVisible", Bool, kOut}};
constexpr tParameterRow kCurCursor[]  = {{u"curCursor", Handle, kOut}};

constexpr tMethodRow kImageMethods[] = {
    {u"OnCreate"},
    {u"OnDestroy"},
    {u"OnViewMouseEnter",    kView},
    {u"OnViewMouseLeave",    kView},
    {u"OnViewMouseClick",    kClick},
    {u"OnViewMouseDblClick", kClick},
    {u"OnViewSetCursor",     kViewCursor},
    {u"init"},
    {u"Setx",                kLong},
    {u"Sety",                kLong},
    {u"Setopacity",          kFloat},
    {u"Setrotate",           kFloat},
    {u"Setzindex",           kLong},
    {u"Setvisible",          kNewVisible},
    {u"Setwidth",            kFloat},
    {u"Setheight",           kFloat},
    {u"Setcenterx",          kLong},
    {u"Setcentery",          kLong},
    {u"Setcursor",           kNewCursor},
    {u"Settrigger",          kFloat, Only12},
    {u"Getview",             kTheView},
    {u"Getx",                kOutLong},
    {u"Gety",                kOutLong},
    {u"Getopacity",          kOutFloat},
    {u"Getrotate",           kOutFloat},
    {u"Getzindex",           kOutLong},
    {u"Getvisible",          kCurVisible},
    {u"Getwidth",            kOutFloat},
    {u"Getheight",           kOutFloat},
    {u"Getcenterx",          kOutLong},
    {u"Getcentery",          kOutLong},
    {u"Getcursor",           kCurCursor},
    {u"Gettrigger",          kOutFloat},
};

constexpr tEventRow kImageEvents[] = {
    {u"onload"}, {u"onunload"}, {u"onclick"}, {u"ondblclick"}, {u"onmouseover"}, {u"onmouseout"},
};

// --- BROWSER_EVENT ---

constexpr tMemberRow kBrowserEventMembers[] = {{u"@event", Long}, {u"@hMessage", Handle}};

constexpr tParameterRow kMessage[]  = {{u"id", Long}, {u"hndl", Handle}};
constexpr tParameterRow kStringAt[] = {{u"index", Long}, {u"value", String, kOut}};
constexpr tParameterRow kBoolAt[]   = {{u"index", Long}, {u"value", Bool, kOut}};
constexpr tParameterRow kFloatAt[]  = {{u"index", Long}, {u"value", Float, kOut}};
constexpr tParameterRow kLongAt[]   = {{u"index", Long}, {u"value", Long, kOut}};
constexpr tParameterRow kCurEvent[] = {{u"curEvent", Long, kOut}};

constexpr tMethodRow kBrowserEventMethods[] = {
    {u"OnCreate"},
    {u"OnDestroy"},
    {u"OnBrowserMessage", kMessage},
    {u"init"},
    {u"GetString",        kStringAt},
    {u"GetBool",          kBoolAt},
    {u"GetFloat",         kFloatAt},
    {u"GetLong",          kLongAt},
    {u"Getevent",         kCurEvent},
};

constexpr tEventRow kBrowserEvents[] = {{u"onload"}, {u"onunload"}, {u"onevent"}};

// --- BACKGROUND and BACKGROUND_EVENT ---

constexpr tEventRow kMovieEvents[] = {
    {u"onload"},
    {u"onunload"},
    {u"onconnect"},
    {u"onstart"},
    {u"onstop"},
    {u"onframe",          Both, kCounted},
    {u"onposition",       Both, kCounted},
    {u"onbufferingbegin", Only12},
    {u"onbufferingend",   Only12},
    {u"onopen",           Only12},
    {u"onclose",          Only12},
    {u"onpause",          Only12},
    {u"onresume",         Only12},
    {u"onseek",           Only12},
    {u"onerror",          Only12},
};

constexpr tParameterRow kFrame[]          = {{u"nFrame", Long}};
constexpr tParameterRow kPosition[]       = {{u"nPosition", Long}};
constexpr tParameterRow kPaused[]         = {{u"curValue", Bool}};
constexpr tParameterRow kNewPosition[]    = {{u"newPosition", Long}};
constexpr tParameterRow kNewValue[]       = {{u"newValue", Long}};
constexpr tParameterRow kNewSrc[]         = {{u"newSrc", String}};
constexpr tParameterRow kNewVolume[]      = {{u"newVolume", Float}};
constexpr tParameterRow kCurValue[]       = {{u"curValue", Long, kOut}};
constexpr tParameterRow kCurrentSrc[]     = {{u"currentSrc", String, kOut}};
constexpr tParameterRow kCurVolume[]      = {{u"curVolume", Float, kOut}};
constexpr tParameterRow kMovieAutostart[] = {{u"isAutoStart", Bool, kOut}};

constexpr tMemberRow kBackgroundMembers[] = {
    {u"@autostart",            Bool},
    {u"@src",                  String},
    {u"@stopped",              Bool},
    {u"@firstStart",           Bool},
    {u"@frame",                Long},
    {u"@position",             Long},
    {u"@volume",               Float, Only11},
    {u"@loop",                 Long,  Only11},
    {u"@connected",            Bool},
    {u"@currentpositionCount", Long},
    {u"@currentframeCount",    Long},
    {u"@bufferingReason",      Long,  Only12},
    {u"@error",                Long,  Only12},
};

constexpr tMethodRow kBackgroundMethods[] = {
    {u"OnCreate"},
    {u"OnDestroy"},
    {u"Start"},
    {u"Stop"},
    {u"Pause"},
    {u"Resume"},
    {u"SeekPosition",          kNewPosition},
    {u"init"},
    {u"SeekFrame",             kNewPosition, Only12},
    {u"OnMovieConnect"},
    {u"OnMovieStart"},
    {u"OnMovieStop"},
    {u"OnMovieFrame",          kFrame},
    {u"OnMoviePosition",       kPosition},
    {u"OnMovieBufferingBegin", kNewValue,    Only12},
    {u"OnMovieBufferingEnd",   kNewValue,    Only12},
    {u"OnMovieOpen",           {},           Only12},
    {u"OnMovieClose",          {},           Only12},
    {u"OnMoviePause",          kPaused,      Only12},
    {u"OnMovieSeek",           kPosition,    Only12},
    {u"OnMovieError",          kNewValue,    Only12},
    {u"Setsrc",                kNewSrc},
    {u"Setvolume",             kNewVolume},
    {u"Setloop",               kNewValue},
    {u"Setmode",               kNewValue,    Only12},
    {u"Setx",                  kNewValue,    Only12},
    {u"Sety",                  kNewValue,    Only12},
    {u"Setwidth",              kNewValue,    Only12},
    {u"Setheight",             kNewValue,    Only12},
    {u"Setcolor",              kNewValue,    Only12},
    {u"Setposition",           kNewValue,    Only12},
    {u"Setframe",              kNewValue,    Only12},
    {u"Getsrc",                kCurrentSrc},
    {u"Getautostart",          kMovieAutostart},
    {u"Getvolume",             kCurVolume},
    {u"Getloop",               kCurValue},
    {u"Getposition",           kCurValue},
    {u"Getframe",              kCurValue},
    {u"Getmode",               kCurValue,    Only12},
    {u"Getx",                  kCurValue,    Only12},
    {u"Gety",                  kCurValue,    Only12},
    {u"Getwidth",              kCurValue,    Only12},
    {u"Getheight",             kCurValue,    Only12},
    {u"Getcolor",              kCurValue,    Only12},
    {u"Getbufferingreason",    kCurValue,    Only12},
    {u"Geterror",              kCurValue,    Only12},
};

constexpr tMemberRow kBackgroundEventMembers[] = {
    {u"@frame",                Long},
    {u"@position",             Long},
    {u"@currentpositionCount", Long},
    {u"@currentframeCount",    Long},
    {u"@bufferingReason",      Long, Only12},
    {u"@error",                Long, Only12},
};

constexpr tMethodRow kBackgroundEventMethods[] = {
    {u"OnCreate"},
    {u"OnDestroy"},
    {u"OnMovieConnect"},
    {u"OnMovieStart"},
    {u"OnMovieStop"},
    {u"OnMovieFrame",          kFrame},
    {u"OnMoviePosition",       kPosition},
    {u"init"},
    {u"OnMovieBufferingBegin", kNewValue, Only12},
    {u"OnMovieBufferingEnd",   kNewValue, Only12},
    {u"OnMovieOpen",           {},        Only12},
    {u"OnMovieClose",          {},        Only12},
    {u"OnMoviePause",          kPaused,   Only12},
    {u"OnMovieSeek",           kPosition, Only12},
    {u"OnMovieError",          kNewValue, Only12},
    {u"Getframe",              kCurValue},
    {u"Getposition",           kCurValue},
    {u"Getbufferingreason",    kCurValue, Only12},
    {u"Geterror",              kCurValue, Only12},
};

// clang-format on

}  // namespace

constexpr tElementKind kinds::Image{
    .element = u"IMG",
    .source = u"Content\\SimpleZEML\\cSimpleZEMLNodeIMG",
    .namePrefix = u"@image",
    .members = kImageMembers,
    .methods = kImageMethods,
    .events = kImageEvents,
};

constexpr tElementKind kinds::Timer{
    .element = u"TIMER",
    .source = u"Content\\SimpleZEML\\cSimpleZEMLNodeTIMER",
    .namePrefix = u"@timer",
    .members = kTimerMembers,
    .methods = kTimerMethods,
    .events = kTimerEvents,
    .methodsAfterEvents = kTimerAccessors,
};

constexpr tElementKind kinds::Background{
    .element = u"BACKGROUND",
    .source = u"Content\\SimpleZEML\\cSimpleZEMLNodeBACKGROUND",
    .namePrefix = u"bckg",
    .members = kBackgroundMembers,
    .methods = kBackgroundMethods,
    .events = kMovieEvents,
};

constexpr tElementKind kinds::BackgroundEvent{
    .element = u"BACKGROUND_EVENT",
    .source = u"Content\\SimpleZEML\\cSimpleZEMLNodeBGEVENT",
    .namePrefix = u"@bgEvent",
    .members = kBackgroundEventMembers,
    .methods = kBackgroundEventMethods,
    .events = kMovieEvents,
};

constexpr tElementKind kinds::BrowserEvent{
    .element = u"BROWSER_EVENT",
    .source = u"Content\\SimpleZEML\\cSimpleZEMLNodeBROWSER_EVENT",
    .namePrefix = u"@browserevent",
    .members = kBrowserEventMembers,
    .methods = kBrowserEventMethods,
    .events = kBrowserEvents,
};

cWString tElementKind::GetClassName(Markup markup) const {
    return Format(u"@%s%s", element, markup == Markup::V12 ? u"12" : u"");
}

const tEventRow* tElementKind::FindEvent(cWStringView name, Markup markup) const {
    const auto event = std::ranges::find(events, name, &tEventRow::name);
    return event != events.end() && IsIn(event->versions, markup) ? &*event : nullptr;
}

bool tElementKind::HasCountedEvents() const {
    return std::ranges::any_of(events, &tEventRow::counted);
}

}  // namespace gelvan
