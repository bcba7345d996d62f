#pragma once

#include <platform/XorShape.h>

#include "scene/SceneInterfaces.h"

// A dotted rectangle from a fixed scene point to the pointer. It keeps to the scene when that scrolls under it.
class CRubberBand {
public:
    // A band of no size, at a scene point.
    void Start(POINT anchor) { m_anchor = m_end = anchor; }
    void StretchTo(POINT scenePoint) { m_end = scenePoint; }

    POINT Anchor() const { return m_anchor; }
    RECT SceneRect() const { return NormalizeRect(MakeRect(m_anchor, m_end)); }

    // In place of the band drawn before. The next repaint removes it.
    void Draw(HWND window, const ISceneScroller& scroller) {
        m_shape.Show(window, [rect = scroller.BitmapToScreen(SceneRect())](platform::Dc& dc) {
            if (!rect.IsEmpty()) dc.DrawFocusRect(rect);
        });
    }

private:
    POINT m_anchor;
    POINT m_end;
    platform::XorShape m_shape;
};
