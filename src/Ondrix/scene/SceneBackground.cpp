#include "scene/SceneBackground.h"

#include "framework/Gfx.h"

void CSceneBackground::SetColor(COLORREF color) {
    m_color = color;
    m_redraw.Notify();
}

void CSceneBackground::RemoveColor() {
    m_color.reset();
    m_redraw.Notify();
}

void CSceneBackground::SetGridSize(LONG size) {
    m_gridSize = size;
    m_redraw.Notify();
}

void CSceneBackground::SetGridColors(COLORREF first, COLORREF second) {
    m_gridColor1 = first;
    m_gridColor2 = second;
    m_redraw.Notify();
}

void CSceneBackground::Draw(engine::IBitmap& target, platform::Dc& dc) {
    if (m_color || m_gridSize <= 0) {
        dc.FillRect(MakeRect(SizeOf(target)), m_color.value_or(m_gridColor1));
    } else {
        DrawGrid(PixelsOf(target));
    }
}

// There are only two kinds of row. The top-left cell has the second colour.
void CSceneBackground::DrawGrid(platform::PixelSpan target) const {
    const platform::Pixel colors[] = {platform::ToPixel(m_gridColor2), platform::ToPixel(m_gridColor1)};
    std::vector<platform::Pixel> rows[2];
    for (LONG x = 0; x < target.size.cx; ++x) {
        const LONG parity = x / m_gridSize % 2;
        rows[0].push_back(colors[parity]);
        rows[1].push_back(colors[1 - parity]);
    }
    for (LONG y = 0; y < target.size.cy; ++y) std::ranges::copy(rows[y / m_gridSize % 2], target.Row(y));
}
