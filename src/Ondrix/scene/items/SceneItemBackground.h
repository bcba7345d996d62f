#pragma once

#include "framework/SceneObjectBase.h"
#include "scene/SceneInterfaces.h"
#include "scene/Sinks.h"
#include "scene/items/BackgroundLoader.h"
#include "scene/items/ISceneItem.h"

// A picture, or the first frame of a video, under all images. It shows an animation while it loads, and the
// missing-picture image when there is nothing to show. The end of a load is reported with SCMN_LOADINGBGOVER.
// It must be sited before it is given a record.
class CSceneItemBackground final
    : public TImplements<CSceneObjectBase, ISceneItemBackground, ISceneRedraw, ISizeChangeSink> {
public:
    CSceneItemBackground() { EnableConnectionPoints(); }

    void Show(bool show);

    void GetItem(SCMITEM& record) const override;
    void SetItem(const SCMITEM& record, bool notify) override;
    bool HitTest(POINT point) const override { return PtInRect(NormalizeRect(m_rect), point); }
    RECT GetRect() const override { return m_rect; }
    bool TestOverlap(const RECT&) const override { return false; }
    bool SetRollover(bool) override { return false; }
    void CheckDate() override {}

    bool SetBackground(const SCMINSERTSTRUCT& record) override;
    std::string GetBackgroundType() const override;
    void OnTimerBackground() override;
    std::string GetError() const override { return m_error; }

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;

    void SizeChanged(SIZE size) override;
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override;

    void ApplyPlacement();
    bool ChangeBackground();
    bool StartLoader();
    void StopAnimation();
    void ShowPicture(engine::cBitmap picture);
    void OnLoadFinished(std::string error);

    ISceneWindow* m_window = nullptr;
    SIZE m_sceneSize;
    RECT m_rect;
    std::int32_t m_mode = 0;
    std::uintptr_t m_data = 0;
    bool m_shown = true;
    std::string m_path;
    std::string m_error;

    engine::cBitmap m_picture;
    engine::cBitmap m_missingPicture;
    engine::cBitmap m_loadingBackdrop;
    engine::cBitmap m_loadingRunner;
    int m_angle = 0;  // of the animation, in degrees

    CBackgroundLoader m_loader;
    CCnxRedraw m_redraw{*this};
};
