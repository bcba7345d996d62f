#pragma once

#include <engine/DIBSectionBitmap.h>

#include <vector>

#include "framework/SceneObjectBase.h"
#include "rulers/RulerInterfaces.h"
#include "rulers/RulerStrategy.h"
#include "scene/Sinks.h"

// The two rulers and their corner, in the scene window's non-client area. A change only marks their pictures out of
// date; they are composed again by the next Draw.
class CSceneRuller final
    : public TImplements<CSceneObjectBase, ISceneRuller, IRedrawSink, ISizeChangeSink, IZoomChangeSink> {
public:
    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    RulerMetric GetMetric() const { return m_metric; }
    void SetMetric(RulerMetric metric);
    void SetColors(COLORREF background, COLORREF text);
    void SetSceneAreaColor(COLORREF color);

    // Raises E_OUTOFMEMORY when there is no room for the pictures.
    void Draw();

    std::string GetTextFromBitmapValue(LONG value, Axis axis) const override;
    LONG GetWidth() const override { return m_shown ? kThickness : 0; }
    LONG GetHeight() const override { return GetWidth(); }

    void NotifyRedraw() override { m_outOfDate = true; }
    void SizeChanged(SIZE) override { m_outOfDate = true; }
    void ZoomChanged() override { m_outOfDate = true; }
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    static constexpr LONG kThickness = 15;

    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override { m_drawables.clear(); }

    LONG SceneLength(Axis axis) const;
    bool CreateBitmaps();
    void DrawBitmaps();
    platform::Dc DrawGround(engine::cDIBSectionBitmap& bitmap, Axis axis) const;
    void DrawCorner();

    HWND m_window = HWND::None;
    ISceneScroller* m_scroller = nullptr;
    ISceneBitmap* m_scene = nullptr;
    std::vector<IRullerDrawable*> m_drawables;

    bool m_shown = true;
    RulerMetric m_metric = RulerMetric::Pixels;
    std::unique_ptr<CRulerStrategy> m_strategy = std::make_unique<CRulerPixelStrategy>();
    COLORREF m_backgroundColor = platform::kWhite;
    COLORREF m_textColor = platform::kBlack;
    COLORREF m_sceneAreaColor = platform::kBlack;

    engine::cDIBSectionBitmap m_corner;
    engine::cDIBSectionBitmap m_top;
    engine::cDIBSectionBitmap m_left;
    bool m_outOfDate = true;
};
