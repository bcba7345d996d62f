#pragma once

#include <platform/Window.h>

#include "framework/SceneObjectBase.h"
#include "framework/ScrollAxis.h"
#include "text/TextInterfaces.h"

// Which part of the text is in view: it scrolls by lines downward and by pixels sideways.
class CZEMLScroller final : public TImplements<CSceneObjectBase, IZEMLScroller, IZEMLTextChangeSink> {
public:
    // Settles pages, positions and bars for the present text and client area.
    void OnWindowSizeChanged();
    // Answers whether the text moved.
    bool Scroll(platform::Bar bar, platform::ScrollRequest request, LONG thumb);
    platform::ScrollBar GetScrollInfo(platform::Bar bar, bool shown) const;
    // The whole client area.
    void Draw(platform::Dc& dc) const;

    POINT ClientToText(POINT point) const override { return point + Origin(); }
    POINT TextToClient(POINT point) const override { return point - Origin(); }
    RECT ClientToText(const RECT& rect) const override { return OffsetRect(rect, Origin()); }
    RECT TextToClient(const RECT& rect) const override { return OffsetRect(rect, POINT{} - Origin()); }

    void TextChanged() override { OnWindowSizeChanged(); }
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    void OnSiteChanged() override;
    POINT Origin() const;

    IZEMLWindow* m_window = nullptr;
    IZEMLSelector* m_text = nullptr;
    IZEMLGfxManager* m_gfx = nullptr;
    tScrollAxis m_pixels;
    tScrollAxis m_lines;
};
