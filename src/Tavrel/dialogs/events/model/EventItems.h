// The items of the events tree:
//
//     event
//         method call of a global object
//             value
//         target object
//             method call or attribute change
//                 value
//         script line
#pragma once

#include <Bexlar/SceneExports.h>

enum class ItemKind { Event, MethodCall, AttributeChange, TargetObject, NoEvent, ScriptLine, Value, Root };

struct tHEventItemData;
struct tHActionItemData;

// An item owns its branch. It keeps its address for life, whether it hangs in the tree or waits in the history.
struct tHItemData {
    tHItemData(ItemKind itemKind, std::string itemText) : kind(itemKind), text(std::move(itemText)) {}
    virtual ~tHItemData() = default;

    // Gives an item that is not yet in the tree a last child.
    tHItemData& Append(std::unique_ptr<tHItemData> child);
    std::size_t GetIndex() const;

    // The event or the action that the item is, or lies under; null when there is none.
    tHEventItemData* GetEvent();
    tHActionItemData* GetAction();
    const tHEventItemData* GetEvent() const { return const_cast<tHItemData*>(this)->GetEvent(); }
    const tHActionItemData* GetAction() const { return const_cast<tHItemData*>(this)->GetAction(); }

    const ItemKind kind;
    std::string text;
    tHItemData* parent = nullptr;
    std::vector<std::unique_ptr<tHItemData>> children;
};

struct tHEventItemData : tHItemData {
    tHEventItemData(std::string eventName, std::string eventTime, tEventExport eventDescription);

    // "OnClick", "OnPosition at 500 ms".
    std::string MakeText() const;

    const std::string name;  // as the scene spells it
    std::string time;        // decimal; empty for an event without one
    const tEventExport description;
};

struct tHObjectItemData : tHItemData {
    tHObjectItemData(std::string name, ObjectType objectType)
        : tHItemData(ItemKind::TargetObject, std::move(name)), type(objectType) {}

    const ObjectType type;
};

// One instruction that the scene understands.
struct tObjectAction {
    std::string method;                // its label; empty for an attribute change
    std::string target;                // empty for the action of a global object
    std::string attribute;             // empty for a method call
    std::optional<std::string> value;  // of the attribute or of the parameter

    bool operator==(const tObjectAction&) const = default;
};

struct tHActionItemData : tHItemData {
    tHActionItemData(tObjectAction objectAction, tActionExport actionDescription);

    tObjectAction action;
    const tActionExport description;
};

// An instruction that the scene cannot take apart. Its text is the scene's, with the white space round it.
struct tHNCBItemData : tHItemData {
    tHNCBItemData(std::string line, std::size_t number)
        : tHItemData(ItemKind::ScriptLine, std::move(line)), lineNumber(number) {}

    // What a tool tip shows of it.
    struct tExcerpt {
        std::string text;
        std::size_t lineNumber;
        bool isCut;
    };
    tExcerpt GetExcerpt() const;

    const std::size_t lineNumber;  // of the leading white space
};
