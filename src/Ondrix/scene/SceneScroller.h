#pragma once

#include <engine/DIBSectionBitmap.h>
#include <platform/Window.h>

#include "framework/SceneObjectBase.h"
#include "framework/ScrollAxis.h"
#include "scene/SceneInterfaces.h"
#include "scene/Sinks.h"

// Maps the scene bitmap onto the client area: zoom, scroll positions, which bars are needed, and the painting of the
// zoomed scene on the area around it. Zoom steps and limits are the host's.
class CSceneScroller final : public TImplements<CSceneObjectBase, ISceneScroller, ISizeChangeSink> {
public:
    CSceneScroller() { EnableConnectionPoints(); }

    // Refuses what is not a positive number.
    bool SetZoomFactor(float zoom);
    void SetSceneAreaColor(COLORREF color);
    void OnWindowSizeChanged();

    platform::ScrollBar GetScrollInfo(platform::Bar bar, bool shown) const;
    LONG CalcPosOnScroll(platform::Bar bar, platform::ScrollRequest request, LONG thumb) const;
    void SetPos(platform::Bar bar, LONG position);

    void DrawClientArea(platform::Dc& dc, const RECT& client);

    float GetZoom() const override { return m_horizontal.zoom; }
    POINT ScreenToBitmap(POINT point) const override;
    POINT BitmapToScreen(POINT point) const override;
    RECT ScreenToBitmap(const RECT& rect) const override;
    RECT BitmapToScreen(const RECT& rect) const override;
    void Scroll(SceneScroll code) override;
    bool Scroll(LONG& dx, LONG& dy) override;

    void SizeChanged(SIZE) override { OnBitmapSizeChanged(); }
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override;
    void OnBitmapSizeChanged();

    const tScrollAxis& AxisOf(platform::Bar bar) const;
    POINT Position() const { return {m_horizontal.position, m_vertical.position}; }
    void ReadSceneSize();
    void SettleClientSize();
    void UpdateScrollBars();
    bool ScrollTo(POINT position);
    void DrawScene(platform::Dc& dc, const RECT& scene);

    ISceneWindow* m_window = nullptr;
    ISceneBitmap* m_bitmap = nullptr;
    tScrollAxis m_horizontal;
    tScrollAxis m_vertical;
    engine::cDIBSectionBitmap m_backBuffer;
    COLORREF m_sceneAreaColor = platform::kBlack;
    CCnxSizeChange m_sizeChange{*this};
    CCnxZoomChange m_zoomChange{*this};
    CCnxRedraw m_scrollChange{*this};
};
