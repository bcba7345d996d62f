#pragma once

#include <optional>

#include "framework/SceneObjectBase.h"
#include "scene/SceneInterfaces.h"
#include "scene/Sinks.h"

// What lies under all items: the scene's colour, or a chequered grid while it has none. Fires IRedrawSink.
class CSceneBackground final : public TImplements<CSceneObjectBase, ISceneRedraw> {
public:
    CSceneBackground() { EnableConnectionPoints(); }

    void SetColor(COLORREF color);
    void RemoveColor();
    // Without a size the first colour covers everything.
    void SetGridSize(LONG size);
    void SetGridColors(COLORREF first, COLORREF second);

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

private:
    void OnSiteRemoving() noexcept override { m_redraw.Close(AsUnknown()); }
    void DrawGrid(platform::PixelSpan target) const;

    std::optional<COLORREF> m_color;
    COLORREF m_gridColor1 = platform::kWhite;
    COLORREF m_gridColor2 = platform::MakeColor(204, 204, 204);
    LONG m_gridSize = 0;
    CCnxRedraw m_redraw{*this};
};
