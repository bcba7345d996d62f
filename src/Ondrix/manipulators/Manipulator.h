#pragma once

#include <functional>
#include <vector>

#include "framework/SceneObjectBase.h"
#include "manipulators/Tracker.h"
#include "rulers/RulerInterfaces.h"
#include "scene/ISceneSelector.h"
#include "scene/Sinks.h"

// The base of the mouse tools. It ignores every event, and has the services and the steps that gestures are made of.
// Fires IRedrawSink when what it shows on the rulers may have changed.
class CManipulator : public TImplements<CSceneObjectBase, IManipulator, ITrackingSink, IRullerDrawable> {
public:
    CManipulator() { EnableConnectionPoints(); }

    void OnMouseMove(UINT, POINT) override {}
    bool OnLButtonDown(UINT, POINT) override { return false; }
    bool OnLButtonUp(UINT, POINT) override { return false; }
    bool OnRButtonDown(UINT, POINT) override { return false; }
    bool OnRButtonUp(UINT, POINT) override { return false; }
    bool OnLButtonDblClk(UINT, POINT) override { return false; }
    bool OnRButtonDblClk(UINT, POINT) override { return false; }
    bool SetCursor(UINT, POINT) override { return false; }
    void OnTimer(UINT) override {}

    void OnMouseMoveTracking(UINT, POINT) override {}
    void OnEndLeftTracking() override {}
    void OnAbortLeftTracking() override {}
    void OnEndRightTracking() override {}
    void OnAbortRightTracking() override {}
    void OnKeyDownTracking(UINT, UINT, UINT) override {}
    void OnKeyUpTracking(UINT, UINT, UINT) override {}

    void PreDrawRuller(const tRullerCanvas&, const tRullerCanvas&) override {}
    void PostDrawRuller(const tRullerCanvas&, const tRullerCanvas&) override {}

protected:
    using Gesture = CClickOrDragTracker::eType;

    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override { m_redraw.Close(AsUnknown()); }

    // Both return when the user is done. The caller holds a CModeLock for a drag.
    Gesture ClickOrDrag(POINT press) const { return CClickOrDragTracker(press).Track(m_window); }
    void Drag(MouseButton button) { CSimpleTracker(*this, button).Track(m_window); }

    // Scrolls by as much as the point lies outside the client area, and answers whether the scene moved.
    bool AutoScroll(POINT point);
    bool ScrollBy(POINT sceneDelta);
    static bool IsSnapping() { return !platform::IsKeyDown(VK_MENU); }

    // Answers true, for SetCursor.
    bool ShowCursor(platform::Cursor cursor) const;
    // At once: the client area, the rulers, or both.
    void Repaint() const { platform::RedrawWindow(m_window); }
    void RepaintFrame() const;
    void RepaintAll() const;
    // Runs `work` under the window's redraw lock, whose release paints everything once.
    void WithOnePaint(const std::function<void()>& work) const;

    // Items are kept by handle, because the host may delete one whenever it is called. These pass over such an item.
    bool Exists(ItemHandle item) const { return m_selector->GetItem(item) != nullptr; }
    SCMITEM GetItem(ItemHandle item, UINT mask) const;
    void SetItem(const SCMITEM& record) const;
    ItemHandle ItemAt(POINT point) const { return m_selector->HitTest(m_scroller->ScreenToBitmap(point)); }
    std::vector<SCMITEM> GetSelectedItems(UINT mask) const;
    // Those items as they are now. A drag reports what it has changed, whatever is selected by its end.
    std::vector<SCMNITEM> DescribeItems(std::span<const SCMITEM> items) const;

    // The record of a click at that point, with the keys that are held now.
    SCMNCLICK DescribeClick(UINT code, MouseButton button, POINT point) const;
    void NotifyItemClick(UINT code, MouseButton button, POINT point, ItemHandle item) const;

    HWND m_window = HWND::None;
    ISceneScroller* m_scroller = nullptr;
    ISceneSelector* m_selector = nullptr;
    ISceneRuller* m_rulers = nullptr;
    IGuideMgr* m_guides = nullptr;
    IModeManager* m_modes = nullptr;
    IManipulator* m_sceneArea = nullptr;  // marks the pointer on the rulers

private:
    CCnxRedraw m_redraw{*this};
};
