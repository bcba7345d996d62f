// How a document tells its views of a change: a code, and data that lives only as long as the call.
#pragma once

#include <Bexlar/SceneTypes.h>
#include <Bexlar/Variant.h>
#include <platform/Variant.h>

// The comments give the data. Read "the handle" with `HintObject`, and everything else with `HintRecord`.
enum class Hint : LONG {
    ObjectAdded = 1,         // the handle
    ObjectDeleted = 2,       // the handle; the object has already left the scene
    NameChanged = 4,         // tHintNameChanged
    PositionChanged = 5,     // tHintPosChanged
    SourceChanged = 6,       // tHintSrcChanged
    ZOrderChanged = 7,       // tHintZOrderChanged
    OpacityChanged = 8,      // tHintOpacityChanged
    SizeChanged = 9,         // tHintSizeChanged
    EventsChanged = 10,      // an ObjectHandle, by address
    BgAttChanged = 11,       // tHintBgAttChanged
    RolloverChanged = 12,    // tHintSrcChanged
    AttributesChanged = 13,  // the handle of a timer or a browser event
    VisibilityChanged = 14,  // tHintVisibilityChanged
    CursorChanged = 15,      // tHintCursorChanged
    AllDeleted = 16,
    CheckFileDate = 17,
    BgSizeChanged = 18,
    CompileProgress = 20,  // tHintCompileProgress; arrives on the compiling thread
    ShowError = 21,
    ModifiedChanged = 22,  // a bool: the document differs from its saved state
    MediaType = 23,
    MediaSize = 24,
    BgColorChanged = 27,  // tHintBgColorChanged
    BgModeChanged = 28,   // tHintBgModeChanged
    InitialUpdate = 256,
};

// The data of a hint that carries a handle itself, and back.
inline const void* HintData(ObjectHandle object) {
    return reinterpret_cast<const void*>(object.id);
}

inline ObjectHandle HintObject(const void* data) {
    return {reinterpret_cast<std::uintptr_t>(data)};
}

template <class Record>
const Record& HintRecord(const void* data) {
    return *static_cast<const Record*>(data);
}

// A record of two values carries both, even when only one has changed.

struct tHintNameChanged {
    ObjectHandle object;
    CVariant name;
};

struct tHintPosChanged {
    ObjectHandle object;
    CVariant x, y;
};

struct tHintSrcChanged {
    ObjectHandle object;
    CVariant src;
};

struct tHintZOrderChanged {
    ObjectHandle object;
    CVariant zIndex;
};

struct tHintOpacityChanged {
    ObjectHandle object;
    CVariant opacity;
};

// Percentages for an image, pixels for the background.
struct tHintSizeChanged {
    ObjectHandle object;
    CVariant width, height;
};

struct tHintBgAttChanged {
    ObjectHandle object;
    CVariant volume, autostart;
};

struct tHintVisibilityChanged {
    ObjectHandle object;
    CVariant visible;
};

struct tHintCursorChanged {
    ObjectHandle object;
    CVariant cursor;
};

struct tHintBgColorChanged {
    ObjectHandle object;
    CVariant color;
};

struct tHintBgModeChanged {
    ObjectHandle object;
    CVariant mode;
};

enum class CompileProgress : LONG { Begin, StageEnded, Error, Warning };

// Only errors and warnings fill more than the kind. The record owns its texts, so a copy can go to another thread.
struct tHintCompileProgress {
    CompileProgress kind = CompileProgress::Begin;
    BSTR message = {};
    BSTR className = {};
    BSTR methodName = {};
    LONG line = 0;
    LONG column = 0;
    std::uint16_t number = 0;

    bool operator==(const tHintCompileProgress&) const = default;
};
