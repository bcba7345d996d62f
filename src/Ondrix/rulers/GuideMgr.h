#pragma once

#include <map>

#include "framework/SceneObjectBase.h"
#include "rulers/RulerInterfaces.h"

// Owns a scene window's guides, and draws them over the client area.
class CGuideMgr final : public TImplements<CSceneObjectBase, IGuideMgr, ISceneRedraw> {
public:
    void SetColor(COLORREF color) { m_color = color; }
    void DeleteAllGuides() { m_guides.clear(); }

    GuideHandle CreateHGuide(LONG y) override { return Create(Axis::Y, y); }
    GuideHandle CreateVGuide(LONG x) override { return Create(Axis::X, x); }
    bool DeleteGuide(GuideHandle guide) override { return m_guides.erase(guide) != 0; }
    void MoveGuide(GuideHandle guide, LONG position) override;
    LONG GetPos(GuideHandle guide) const override;
    bool IsGuideVertical(GuideHandle guide) const override;
    std::optional<POINT> ProposePoint(POINT point) const override;
    GuideHandle GetHGuide(LONG y) const override { return FindAt(Axis::Y, y); }
    GuideHandle GetVGuide(LONG x) const override { return FindAt(Axis::X, x); }
    COLORREF GetColor() const override { return m_color; }
    void Show(bool show) override { m_visible = show; }
    bool IsVisible() const override { return m_visible; }

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

private:
    struct tGuide {
        Axis axis;
        LONG position;
    };

    static constexpr COLORREF kFirstColor = platform::MakeColor(0x4A, 0x84, 0xFF);

    void OnSiteChanged() override { m_scroller = &Service<ISceneScroller>(); }

    GuideHandle Create(Axis axis, LONG position);
    GuideHandle FindAt(Axis axis, LONG client) const;
    std::optional<LONG> Nearest(Axis axis, LONG position) const;
    LONG ClientPosition(const tGuide& guide) const;

    ISceneScroller* m_scroller = nullptr;
    std::map<GuideHandle, tGuide, std::greater<>> m_guides;  // the newest first, which wins a tie
    std::uint64_t m_lastId = 0;
    COLORREF m_color = kFirstColor;
    bool m_visible = true;
};
