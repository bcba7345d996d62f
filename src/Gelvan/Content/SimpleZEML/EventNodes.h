#pragma once

#include "SimpleZEML/SimpleZEMLNode.h"

// The simple elements that show nothing, and are only there for their events.
namespace gelvan {

// TIMER: raises "ontime" every "period" milliseconds, "repeat" times or without end.
class cSimpleZEMLNodeTIMER : public cSimpleZEMLNode {
public:
    explicit cSimpleZEMLNodeTIMER(Markup markup = Markup::V11) : cSimpleZEMLNode(kinds::Timer, markup, s_instances) {}

private:
    cWString GetOnCreateText(const tAttributeList& attributes) const final;

    static inline InstanceCounter s_instances;
};

// BROWSER_EVENT: raises "onevent" when the page around the player sends the message numbered "event".
class cSimpleZEMLNodeBROWSER_EVENT : public cSimpleZEMLNode {
public:
    explicit cSimpleZEMLNodeBROWSER_EVENT(Markup markup = Markup::V11)
        : cSimpleZEMLNode(kinds::BrowserEvent, markup, s_instances) {}

private:
    cWString GetOnCreateText(const tAttributeList& attributes) const final;

    static inline InstanceCounter s_instances;
};

// BACKGROUND_EVENT: hears the events of the scene's background. A document may have any number of them.
class cSimpleZEMLNodeBGEVENT : public cSimpleZEMLNode {
public:
    explicit cSimpleZEMLNodeBGEVENT(Markup markup = Markup::V11)
        : cSimpleZEMLNode(kinds::BackgroundEvent, markup, s_instances) {}

private:
    cWString GetOnCreateText(const tAttributeList& attributes) const final;

    static inline InstanceCounter s_instances;
};

using cSimpleZEMLNodeTIMER12 = TMarkup12<cSimpleZEMLNodeTIMER>;
using cSimpleZEMLNodeBROWSER_EVENT12 = TMarkup12<cSimpleZEMLNodeBROWSER_EVENT>;
using cSimpleZEMLNodeBGEVENT12 = TMarkup12<cSimpleZEMLNodeBGEVENT>;

}  // namespace gelvan
