// The records that carry the attributes of a scene object between the user interface and the scene document.
//
// Each value has the kind of its attribute (see <Bexlar/SceneTypes.h>). One that is unset leaves the attribute as it
// is, or at its default in a new object.
#pragma once

#include <Bexlar/SceneTypes.h>
#include <Bexlar/Variant.h>

// The head of every record. By itself it only names an object, which is enough to remove it.
struct tCmdObjData {
    ObjectHandle object = {};             // null for an object that is yet to be added; adding fills it
    ObjectType kind = ObjectType::Image;  // which record this is the head of
    tCmdObjData* next = nullptr;          // records for further objects; not owned

    bool operator==(const tCmdObjData&) const = default;
};

template <ObjectType Kind>
struct TObjectData : tCmdObjData {
    static constexpr ObjectType kKind = Kind;

    TObjectData() : tCmdObjData{{}, Kind} {}

    bool operator==(const TObjectData&) const = default;
};

struct tImageData : TObjectData<ObjectType::Image> {
    CVariant name, src, visible, rolloverSrc, x, y, zIndex, trigger, opacity, width, height, cursor;

    bool operator==(const tImageData&) const = default;
};

struct tTimerData : TObjectData<ObjectType::Timer> {
    CVariant name, period, repeat, autostart;

    bool operator==(const tTimerData&) const = default;
};

struct tBackgroundEventData : TObjectData<ObjectType::BackgroundEvent> {
    CVariant name;

    // Prepares the record of a new object.
    void InitData() {
        *this = {};
        name.SetTSTR("");
    }

    bool operator==(const tBackgroundEventData&) const = default;
};

struct tBrowserEventData : TObjectData<ObjectType::BrowserEvent> {
    CVariant name, event;

    // Prepares the record of a new object.
    void InitData() {
        *this = {};
        name.SetTSTR("");
        event.SetLong(0);
    }

    bool operator==(const tBrowserEventData&) const = default;
};

struct tBackgroundData : TObjectData<ObjectType::Background> {
    CVariant name, src, volume, autostart, color, x, y, width, height, mode;

    bool operator==(const tBackgroundData&) const = default;
};
