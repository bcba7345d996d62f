#pragma once

#include <Ondrix/SceneMessages.h>
#include <engine/Bitmap.h>
#include <platform/Dc.h>
#include <platform/Unknown.h>

// What the parts of a scene window ask of each other. A part's interface id is also its service id.
// "Bitmap" coordinates are scene pixels; "screen" coordinates are those of the window's client area.

inline constexpr IID IID_ISceneWindow = MakeGuid("{778FE85C-E4EC-4D0A-BAB9-5FF91ECC4392}");
inline constexpr IID IID_ISceneBitmap = MakeGuid("{F900D5DF-0726-45F9-848C-D24C280A8226}");
inline constexpr IID IID_ISceneScroller = MakeGuid("{B7BE748D-CA70-4091-87CE-479E734CBDE6}");
inline constexpr IID IID_ISceneRedraw = MakeGuid("{F9CEBB79-F470-4275-9AF6-973D26148DE8}");
inline constexpr IID IID_IRullerDrawable = MakeGuid("{15E669AB-8F86-43DB-836C-582AEA7EB769}");
inline constexpr GUID SID_SSceneBackground = MakeGuid("{FB3CABAE-336A-4735-9455-BFCE27E29AE7}");

struct ISceneWindow : IUnknown {
    static constexpr const IID& kId = IID_ISceneWindow;

    // Lays the window out again and repaints all of it.
    virtual void NegotiateClientSpace() = 0;
    // Shows or hides the bars, and fills them from the scroller.
    virtual void SetScrollBar(bool horizontal, bool vertical) = 0;
    // Repaints the client area, unless the redraw lock is held.
    virtual void Redraw() = 0;
    virtual HWND GetWindow() const = 0;

    // For the background item.
    virtual void RemoveBgColor() = 0;
    virtual void OnTimerBackground() = 0;
};

struct ISceneBitmap : IUnknown {
    static constexpr const IID& kId = IID_ISceneBitmap;

    virtual LONG GetWidth() const = 0;
    virtual LONG GetHeight() const = 0;
    virtual platform::Dc GetDC() = 0;
    virtual engine::IBitmap& GetBitmap() = 0;
};

// Fires ISizeChangeSink, IZoomChangeSink, and IRedrawSink when it has scrolled.
struct ISceneScroller : IUnknown {
    static constexpr const IID& kId = IID_ISceneScroller;

    virtual float GetZoom() const = 0;
    virtual POINT ScreenToBitmap(POINT point) const = 0;
    virtual POINT BitmapToScreen(POINT point) const = 0;
    // Corner by corner, so a mirrored rectangle stays mirrored.
    virtual RECT ScreenToBitmap(const RECT& rect) const = 0;
    virtual RECT BitmapToScreen(const RECT& rect) const = 0;

    virtual void Scroll(SceneScroll code) = 0;
    // By scene pixels. When it moved, the deltas become the old position less the new.
    virtual bool Scroll(LONG& dx, LONG& dy) = 0;
};

struct ISceneRedraw : IUnknown {
    static constexpr const IID& kId = IID_ISceneRedraw;

    // `dc` draws on `target`.
    virtual void Draw(engine::IBitmap& target, platform::Dc& dc) = 0;
};

// A ruler's picture. Along the ruler, its coordinate is that of the client area.
struct tRullerCanvas {
    engine::IBitmap& bitmap;
    platform::Dc& dc;
};

// Paints on the rulers, before and after their graduations.
struct IRullerDrawable : IUnknown {
    static constexpr const IID& kId = IID_IRullerDrawable;

    virtual void PreDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) = 0;
    virtual void PostDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) = 0;
};
