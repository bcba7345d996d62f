#pragma once

#include <optional>
#include <string>

#include "framework/Axis.h"
#include "scene/SceneInterfaces.h"

inline constexpr IID IID_ISceneRuller = MakeGuid("{9B7C471B-6EA3-4979-9883-A511F759AC23}");
inline constexpr IID IID_IGuideMgr = MakeGuid("{F6EC9752-2FBE-4809-938C-90565899E6E9}");

struct ISceneRuller : IUnknown {
    static constexpr const IID& kId = IID_ISceneRuller;

    // A scene coordinate or length, in the unit that the rulers show.
    virtual std::string GetTextFromBitmapValue(LONG value, Axis axis) const = 0;
    // Of the left ruler and of the top one; 0 while they are hidden.
    virtual LONG GetWidth() const = 0;
    virtual LONG GetHeight() const = 0;
};

// An id, never reused: a stale one acts as None.
enum class GuideHandle : std::uint64_t { None };

// Lines at fixed scene positions, to which items snap. Hidden guides neither attract nor can be found.
struct IGuideMgr : IUnknown {
    static constexpr const IID& kId = IID_IGuideMgr;

    virtual GuideHandle CreateHGuide(LONG y) = 0;
    virtual GuideHandle CreateVGuide(LONG x) = 0;
    // Whether there was such a guide.
    virtual bool DeleteGuide(GuideHandle guide) = 0;
    virtual void MoveGuide(GuideHandle guide, LONG position) = 0;
    virtual LONG GetPos(GuideHandle guide) const = 0;
    virtual bool IsGuideVertical(GuideHandle guide) const = 0;

    // The scene point, moved onto the nearest guide in each direction; none when no guide is near.
    virtual std::optional<POINT> ProposePoint(POINT point) const = 0;
    // The newest guide within the pointer's reach of a client coordinate.
    virtual GuideHandle GetHGuide(LONG y) const = 0;
    virtual GuideHandle GetVGuide(LONG x) const = 0;

    virtual COLORREF GetColor() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
};
