#pragma once

#include <Ondrix/SceneMessages.h>

#include "framework/EventPoint.h"

// How the parts of a scene window tell each other of changes. A notification only marks state out of date; painting
// waits for the window's next paint message. `Close` says that `source` will send nothing more, and never throws.

inline constexpr IID IID_IRedrawSink = MakeGuid("{A44FA0A0-995C-4F9B-8C1E-D63207DC0A60}");
// The scene bitmap's further id for its IRedrawSink.
inline constexpr IID IID_IBackgroundChangeSink = MakeGuid("{95A1CEC4-412D-4CD1-9C55-922E3A9B66C0}");
inline constexpr IID IID_ISizeChangeSink = MakeGuid("{09DE6C9A-9473-448C-AA18-784C7CB582AA}");
inline constexpr IID IID_IZoomChangeSink = MakeGuid("{3E0C5B7A-91D4-4F62-8A35-C7B20E6D19F8}");
inline constexpr IID IID_IModeChangeSink = MakeGuid("{8B607500-C699-4F58-9115-A813CF9E3469}");

struct IRedrawSink : IUnknown {
    static constexpr const IID& kId = IID_IRedrawSink;

    virtual void NotifyRedraw() = 0;
    virtual void Close(IUnknown* source) = 0;
};

struct ISizeChangeSink : IUnknown {
    static constexpr const IID& kId = IID_ISizeChangeSink;

    virtual void SizeChanged(SIZE size) = 0;
    virtual void Close(IUnknown* source) = 0;
};

struct IZoomChangeSink : IUnknown {
    static constexpr const IID& kId = IID_IZoomChangeSink;

    virtual void ZoomChanged() = 0;
    virtual void Close(IUnknown* source) = 0;
};

struct IModeChangeSink : IUnknown {
    static constexpr const IID& kId = IID_IModeChangeSink;

    virtual void NotifyModeChange(eSceneMode mode) = 0;
    virtual void Close(IUnknown* source) = 0;
};

using CCnxRedraw = TEventPoint<IRedrawSink, &IRedrawSink::NotifyRedraw>;
using CCnxSizeChange = TEventPoint<ISizeChangeSink, &ISizeChangeSink::SizeChanged>;
using CCnxZoomChange = TEventPoint<IZoomChangeSink, &IZoomChangeSink::ZoomChanged>;
