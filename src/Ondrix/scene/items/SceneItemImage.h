#pragma once

#include "scene/SceneInterfaces.h"
#include "scene/Sinks.h"
#include "scene/items/ISceneItem.h"
#include "scene/items/Pictures.h"

// A picture, and perhaps a rollover picture, at a position, scale and opacity.
class CSceneItemImage final : public TImplements<CComBase, ISceneItemImage, ISceneRedraw> {
public:
    explicit CSceneItemImage(const SCMINSERTSTRUCT& record);

    void GetItem(SCMITEM& record) const override;
    void SetItem(const SCMITEM& record, bool notify) override;
    bool HitTest(POINT point) const override;
    RECT GetRect() const override { return RectFor(m_picture); }
    bool TestOverlap(const RECT& rect) const override;
    bool SetRollover(bool show) override;
    void CheckDate() override;

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

private:
    const tPictureFile& Displayed() const { return m_rolloverShown ? *m_rollover : m_picture; }
    RECT RectFor(const tPictureFile& picture) const;
    void SetRect(const RECT& rect);
    void SetRolloverPath(const std::string& path);

    POINT m_position;
    // Kept as they were given, so that the host reads back its own numbers.
    float m_widthPercent;
    float m_heightPercent;
    LONG m_opacity;
    std::uintptr_t m_data = 0;
    tPictureFile m_picture;
    std::optional<tPictureFile> m_rollover;
    bool m_rolloverShown = false;
    CCnxRedraw m_redraw{*this};
};
