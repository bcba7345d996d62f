#pragma once

#include <span>

#include "compiler/symbols/Types.h"
#include "compiler/symbols/Version.h"
#include "framework/values/WString.h"

// What sets the five simple elements apart, as constant tables. One table serves both markup versions: a row says
// which of them it belongs to.
namespace gelvan {

enum class Versions { Both, Only11, Only12 };

constexpr bool IsIn(Versions versions, Markup markup) {
    return versions == Versions::Both || (versions == Versions::Only11) == (markup == Markup::V11);
}

struct tMemberRow {
    cWStringView name;
    Type type;
    Versions versions = Versions::Both;
};

struct tParameterRow {
    cWStringView name;
    Type type;
    bool byReference = false;
};

struct tMethodRow {
    cWStringView name;
    std::span<const tParameterRow> parameters = {};
    Versions versions = Versions::Both;
};

// What a SCRIPT can handle. The template class has an empty method of that name, which the script overrides.
struct tEventRow {
    cWStringView name;
    Versions versions = Versions::Both;
    bool counted = false;  // a SCRIPT may say with "at" from which frame or position it is to run
};

struct tElementKind {
    cWStringView element;
    cWStringView source;      // the place that its internal errors name
    cWStringView namePrefix;  // for an element without a name

    // The template class. Members and methods are numbered in this order, so the order is part of the stream format.
    std::span<const tMemberRow> members;
    std::span<const tMethodRow> methods;
    std::span<const tEventRow> events;
    std::span<const tMethodRow> methodsAfterEvents = {};

    // As in "@TIMER" and "@TIMER12".
    cWString GetClassName(Markup markup) const;
    // Null when that version has no such event.
    const tEventRow* FindEvent(cWStringView name, Markup markup) const;
    bool HasCountedEvents() const;
};

namespace kinds {
extern const tElementKind Image;
extern const tElementKind Timer;
extern const tElementKind Background;
extern const tElementKind BackgroundEvent;
extern const tElementKind BrowserEvent;
}  // namespace kinds

}  // namespace gelvan
