#pragma once

#include <Bexlar/SceneTypes.h>
#include <Bexlar/Variant.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The records in which the scene model and its callers describe attributes, events and actions. All are plain values;
// all texts are UTF-8.

// An attribute of an object type.
struct tDefaultAttribute {
    std::string name;
    AttributeId id = 0;
    VariantKind kind = VariantKind::Long;
    std::string unit;
    bool scriptable = false;  // an event may assign it
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    CVariant defaultValue;
    TextFlags formatFlags = 0;  // for CVariant::GetText
    std::vector<std::string> allowedValues;
};

// An event that an object type raises. One with a parameter happens `at` a position within the range.
struct tEventExport {
    std::string name;
    bool hasParameter = false;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::string unit;
};

enum class ParameterKind { Long, String, Bool };

struct tParameterExport {
    std::string name;
    ParameterKind kind = ParameterKind::Long;
    std::string unit;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

enum class ActionKind { AttributeChange, MethodCall };

// An action that an object type or a global object offers.
struct tActionExport {
    ActionKind kind = ActionKind::MethodCall;
    std::string name;                  // in scripts: "OpenURL"
    std::size_t parameterCount = 0;    // an attribute change counts two, but describes none
    std::optional<std::string> owner;  // the global object of a scene action
    std::string label;                 // for people: "Open url"
    std::string description;
    std::vector<tParameterExport> parameters;
};

// One instruction of an event, as the scene reads it.
struct tEventAction {
    ActionHandle handle;
    bool isAssignment = false;
    // An instruction that is not understood has its whole text, surrounding white space included, in `member`.
    bool isUnderstood = false;
    std::string object;
    std::string member;                // the method or the attribute
    std::optional<std::string> value;  // the parameter or the assigned value, without quotes and escapes
};

enum class EventChange { None, Add, Remove, Modify };

// One change to the events of an object. An absent text differs from an empty one; values are given as the author
// typed them, and the scene quotes and escapes them. A list of changes is a sequence of these, in the order made.
struct tObjectEventExport {
    EventChange kind = EventChange::None;  // for the command that applies a list; the scene does not read it
    ObjectHandle object = {};
    std::string eventName = {};
    std::optional<std::string> at = {};         // decimal; an empty text counts as absent
    std::optional<std::string> action = {};     // name or label of the method
    std::optional<std::string> target = {};     // absent for a scene action
    std::optional<std::string> attribute = {};  // present for an attribute change, whatever `action` says
    std::optional<std::string> value = {};      // of the attribute
    std::optional<std::string> parameter = {};  // of the method
    std::optional<std::string> rawText = {};    // names an instruction that is not understood
    // For a modification: the same record after the change. If this one names no instruction, only `at` changes.
    std::shared_ptr<const tObjectEventExport> modified = {};
    // Which of the event's equal instructions is meant: how many of them come before it.
    std::size_t occurrence = 0;
};
