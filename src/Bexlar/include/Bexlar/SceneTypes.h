#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// An id that a scene hands out and looks up again; 0 is the null handle. Ids are never reused within a process, and
// one fits a message parameter or a user-data word: `ObjectHandle{word}` brings it back.
template <class Tag>
struct TSceneHandle {
    std::uintptr_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const TSceneHandle&) const = default;
    bool operator<(const TSceneHandle& other) const { return id < other.id; }
};

template <class Tag>
struct std::hash<TSceneHandle<Tag>> {
    std::size_t operator()(TSceneHandle<Tag> handle) const noexcept { return handle.id; }
};

// A scene object. The handle stays good while the object is in the scene or a change record can bring it back.
using ObjectHandle = TSceneHandle<struct tSceneObject>;

// One edit, ready to be undone and redone. Its receiver gives it back to IEditorScene::DeleteHistory; records that
// are never given back go with the scene.
using ChangeRecord = TSceneHandle<class tHSTHeader>;

// One event (SCRIPT element) of an object, for walking; good until that object's events next change.
struct EventHandle {
    ObjectHandle object;
    std::size_t index = 0;

    explicit operator bool() const { return static_cast<bool>(object); }
    bool operator==(const EventHandle&) const = default;
};

// One instruction of an event; good as long as the event's handle.
struct ActionHandle {
    EventHandle event;
    std::size_t index = 0;

    bool operator==(const ActionHandle&) const = default;
};

enum class ObjectType : std::uint32_t { Image, Timer, BackgroundEvent, BrowserEvent, Background };
inline constexpr std::size_t kObjectTypeCount = 5;

// Every object has this many words for the use of its views. They start at 0 and are never saved.
inline constexpr std::size_t kObjectDataWords = 2;

// The number of an attribute within its object type; the comments give each value's kind.
using AttributeId = std::uint32_t;

// Every type starts with its name.
inline constexpr AttributeId kNameAttribute = 0;

namespace ImageAttribute {
enum : AttributeId {
    Name,         // string
    Src,          // string
    Visible,      // bool
    RolloverSrc,  // string
    X,            // long
    Y,            // long
    ZIndex,       // long
    Opacity,      // percent
    Width,        // percent
    Height,       // percent
    Cursor,       // handle
    Trigger,      // percent
};
}

namespace TimerAttribute {
enum : AttributeId {
    Name,       // string
    Period,     // long
    Repeat,     // infinite long
    Autostart,  // bool
};
}

namespace BackgroundEventAttribute {
enum : AttributeId {
    Name,  // string
};
}

namespace BrowserEventAttribute {
enum : AttributeId {
    Name,   // string
    Event,  // long
};
}

namespace BackgroundAttribute {
enum : AttributeId {
    Name,       // string
    Src,        // string
    Volume,     // percent
    Autostart,  // bool
    Color,      // long, 0x00RRGGBB
    Width,      // long
    Height,     // long
    X,          // long
    Y,          // long
    Mode,       // long: horizontal placement in the low word, vertical in the high word
};
}
