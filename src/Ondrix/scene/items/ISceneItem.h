#pragma once

#include <Ondrix/SceneMessages.h>
#include <platform/Unknown.h>

#include <string>

inline constexpr IID IID_ISceneItem = MakeGuid("{B1F4A86D-2C57-4E93-9D08-5A6E3C71F0B2}");
inline constexpr IID IID_ISceneItemImage = MakeGuid("{6E153415-B98E-4654-A5EA-45C4F6AC2F2B}");
inline constexpr IID IID_ISceneItemBackground = MakeGuid("{0F5E3B40-A64A-4A47-B256-A11A464CC5E4}");

// Something on the stage. Coordinates are scene pixels. Items also offer ISceneRedraw, and fire IRedrawSink.
struct ISceneItem : IUnknown {
    static constexpr const IID& kId = IID_ISceneItem;

    // Both go by the record's mask, and leave its handle alone.
    virtual void GetItem(SCMITEM& record) const = 0;
    virtual void SetItem(const SCMITEM& record, bool notify) = 0;

    virtual bool HitTest(POINT point) const = 0;
    // Mirrored when the item is.
    virtual RECT GetRect() const = 0;
    virtual bool TestOverlap(const RECT& rect) const = 0;
    // True when that changed the picture.
    virtual bool SetRollover(bool show) = 0;
    // Reloads the pictures whose files have changed.
    virtual void CheckDate() = 0;
};

struct ISceneItemImage : ISceneItem {
    static constexpr const IID& kId = IID_ISceneItemImage;
    using Extends = ISceneItem;
};

struct ISceneItemBackground : ISceneItem {
    static constexpr const IID& kId = IID_ISceneItemBackground;
    using Extends = ISceneItem;

    // True when a file is now being loaded.
    virtual bool SetBackground(const SCMINSERTSTRUCT& record) = 0;
    virtual std::string GetBackgroundType() const = 0;
    // Shows the next frame of the loading animation.
    virtual void OnTimerBackground() = 0;
    // Why the last load failed; empty when it did not.
    virtual std::string GetError() const = 0;
};

// The fields of an item that the mask names.
inline SCMITEM ReadItem(const ISceneItem& item, UINT mask) {
    SCMITEM record{.mask = mask};
    item.GetItem(record);
    return record;
}

inline void MoveItemTo(ISceneItem& item, POINT position, bool notify = true) {
    item.SetItem({.mask = SCIF_POSITION, .x = position.x, .y = position.y}, notify);
}
