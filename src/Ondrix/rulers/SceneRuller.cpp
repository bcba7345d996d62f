#include "rulers/SceneRuller.h"

#include <platform/Window.h>

#include "framework/Gfx.h"
#include "manipulators/ManipulatorInterfaces.h"
#include "scene/ISceneSelector.h"

void CSceneRuller::OnSiteChanged() {
    m_window = SiteAs<ISceneWindow>().GetWindow();
    m_scroller = &Service<ISceneScroller>();
    m_scene = &Service<ISceneBitmap>();

    IServiceProvider& manipulators = Service<IServiceProvider>(IID_IManipulatorMgr);
    m_drawables = {&Service<IRullerDrawable>(manipulators, SID_SSceneAreaManipulator),
                   &Service<IRullerDrawable>(manipulators, SID_SGuideManipulator),
                   &Service<IRullerDrawable>(IID_ISceneSelector)};

    for (IRullerDrawable* drawable : m_drawables) Connect<IRedrawSink>(*drawable);
    Connect<ISizeChangeSink>(*m_scene);
    Connect<ISizeChangeSink>(*m_scroller);
    Connect<IZoomChangeSink>(*m_scroller);
    Connect<IRedrawSink>(*m_scroller);
}

void CSceneRuller::SetMetric(RulerMetric metric) {
    if (metric == RulerMetric::Percent) {
        m_strategy = std::make_unique<CRulerPercentStrategy>();
    } else {
        m_strategy = std::make_unique<CRulerPixelStrategy>();
    }
    m_metric = metric;
    m_outOfDate = true;
}

void CSceneRuller::SetColors(COLORREF background, COLORREF text) {
    m_backgroundColor = background;
    m_textColor = text;
    m_outOfDate = true;
}

void CSceneRuller::SetSceneAreaColor(COLORREF color) {
    m_sceneAreaColor = color;
    m_outOfDate = true;
}

LONG CSceneRuller::SceneLength(Axis axis) const {
    return axis == Axis::X ? m_scene->GetWidth() : m_scene->GetHeight();
}

std::string CSceneRuller::GetTextFromBitmapValue(LONG value, Axis axis) const {
    return m_strategy->GetTextFromValue(m_strategy->GetGraduationFactor(SceneLength(axis)).ToUnits(value));
}

void CSceneRuller::Draw() {
    if (!m_shown) return;
    m_outOfDate |= CreateBitmaps();
    if (m_outOfDate) DrawBitmaps();
    platform::WindowDc dc = platform::GetWindowDC(m_window);
    dc.BitBlt({0, 0}, PixelsOf(m_corner));
    dc.BitBlt({kThickness, 0}, PixelsOf(m_top));
    dc.BitBlt({0, kThickness}, PixelsOf(m_left));
}

// Whether any of them had to be made anew.
bool CSceneRuller::CreateBitmaps() {
    const SIZE window = platform::GetWindowRect(m_window).Size();
    bool resized = ResizeBitmap(m_corner, {kThickness, kThickness});
    resized |= ResizeBitmap(m_top, {std::max(window.cx - kThickness, 0), kThickness});
    resized |= ResizeBitmap(m_left, {kThickness, std::max(window.cy - kThickness, 0)});
    return resized;
}

void CSceneRuller::DrawBitmaps() {
    DrawCorner();
    platform::Dc topDc = DrawGround(m_top, Axis::X);
    platform::Dc leftDc = DrawGround(m_left, Axis::Y);
    const tRullerCanvas top{m_top, topDc};
    const tRullerCanvas left{m_left, leftDc};

    for (IRullerDrawable* drawable : m_drawables) drawable->PreDrawRuller(top, left);
    m_strategy->GraduateRule(top, Axis::X, *m_scroller, SceneLength(Axis::X));
    m_strategy->GraduateRule(left, Axis::Y, *m_scroller, SceneLength(Axis::Y));
    for (IRullerDrawable* drawable : m_drawables) drawable->PostDrawRuller(top, left);
    m_outOfDate = false;
}

// Clears a ruler, closes it with a line, and gives a context with the rulers' colours.
platform::Dc CSceneRuller::DrawGround(engine::cDIBSectionBitmap& bitmap, Axis axis) const {
    platform::Dc dc = bitmap.GetDC();
    dc.pen = dc.textColor = m_textColor;
    dc.brush = m_backgroundColor;
    dc.FillRect(dc.ClipRect(), m_backgroundColor);
    dc.Line(PointOn(axis, 0, kThickness - 1), PointOn(axis, OnAxis(axis, SizeOf(bitmap)).cx, kThickness - 1));
    return dc;
}

void CSceneRuller::DrawCorner() {
    platform::Dc dc = m_corner.GetDC();
    dc.FillRect(dc.ClipRect(), m_textColor);
    dc.FillRect({0, 0, kThickness - 1, kThickness - 1}, m_sceneAreaColor);
}
