#pragma once

#include <engine/DIBSectionBitmap.h>

#include "framework/CompositeWinProc.h"
#include "manipulators/ManipulatorMgr.h"
#include "manipulators/ModeManager.h"
#include "rulers/GuideMgr.h"
#include "rulers/SceneRuller.h"
#include "scene/SceneBackground.h"
#include "scene/SceneBitmap.h"
#include "scene/SceneEngine.h"
#include "scene/SceneScroller.h"
#include "scene/SceneSelector.h"

// The stage: the window on which a scene is shown and edited. It owns the parts that do the work, and turns the
// messages of <Ondrix/SceneMessages.h> into calls of them (SceneMessageMap.cpp).
class CSceneWndCls final : public TImplements<CCompositeWinProc, ISceneWindow> {
public:
    explicit CSceneWndCls(HWND window);

    void NegotiateClientSpace() override;
    void SetScrollBar(bool horizontal, bool vertical) override;
    void Redraw() override { Update(); }
    HWND GetWindow() const override { return m_hWnd; }
    void RemoveBgColor() override { m_background.RemoveColor(); }
    void OnTimerBackground() override;

private:
    LRESULT WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const tMessageMap& GetMessageMap() const override;
    void OnPaint(platform::Dc& dc) override;

    // Repaint the client area, the rest of the window, or both, unless the redraw lock is held.
    void Update();
    void UpdateNc();
    void UpdateAll();

    void OnSize();
    void OnHScroll(WPARAM request) { OnScroll(platform::Bar::Horizontal, request); }
    void OnVScroll(WPARAM request) { OnScroll(platform::Bar::Vertical, request); }
    void OnScroll(platform::Bar bar, WPARAM request);
    LRESULT OnNcCalcSize(Unused, RECT* area);
    LRESULT OnNcPaint();
    void OnActivate(WPARAM state);
    void OnSetFocus();
    void OnKillFocus();

    // The user's input, for the mouse tools and the editing mode
    void OnTimer(UINT id) { m_manipulators.OnTimer(id); }
    void OnKeyDown(UINT key);
    void OnKeyUp(UINT key);
    void OnModeKey();
    void OnMouseMove(UINT flags, LPARAM point);
    void OnNcMouseMove(LRESULT part, LPARAM point);
    template <MouseHandler kHandler>
    void OnButton(UINT flags, LPARAM point) {
        RouteButton(kHandler, flags, platform::PointFromParam(point));
    }
    template <MouseHandler kHandler>
    void OnNcButton(LRESULT part, LPARAM point) {
        RouteNcButton(kHandler, part, platform::PointFromParam(point));
    }
    void RouteButton(MouseHandler handler, UINT flags, POINT point);
    void RouteNcButton(MouseHandler handler, LRESULT part, POINT point);
    void UpdateCursor();

    // The scene and the view of it
    bool OnSetSceneSize(Unused, const SIZE* size);
    bool OnGetSceneSize(Unused, SIZE* size);
    void OnSetRedraw(bool allow);
    bool OnSetZoomFactor(Unused, const float* zoom);
    bool OnGetZoomFactor(Unused, float* zoom);
    bool OnGetBmpCoords(Unused, POINT* point);
    bool OnSceneScroll(Unused, SceneScroll code);
    bool OnSetMode(eSceneMode mode);

    // Rulers and guides
    bool OnEnableRuler(bool show);
    bool OnSetRulerMetric(Unused, RulerMetric metric);
    bool OnGetRulerMetric(Unused, RulerMetric* metric);
    bool OnShowGuides(bool show);
    bool OnDelAllGuides();

    // Items
    ItemHandle OnInsertItem(bool repaint, const SCMINSERTSTRUCT* record);
    bool OnSetItem(bool repaint, const SCMITEM* record);
    bool OnGetItem(Unused, SCMITEM* record);
    bool OnDeleteItem(bool repaint, ItemHandle item);
    bool OnShowItem(bool show, ItemHandle item);
    ItemHandle OnEnumItem(ItemWalk walk, ItemHandle item);
    ItemHandle OnHitTest(ItemHandle above, LPARAM clientPoint);
    bool OnHitItem(ItemHandle item, LPARAM clientPoint);
    ItemHandle OnGetUpperOverlayItem(ItemHandle item) { return m_selector.GetUpperOverlayItem(item); }
    ItemHandle OnGetLowerOverlayItem(ItemHandle item) { return m_selector.GetLowerOverlayItem(item); }
    bool OnCheckItemsDate();
    bool OnSetItemLimits(ItemLimit limit, const SCMITEM* record);

    // Z-order
    LONG OnGetItemZOrder(ItemHandle item) { return m_selector.GetItemZOrder(item); }
    bool OnMoveItem(ItemHandle item, LONG zOrder);
    bool OnMoveItemOnItem(ItemHandle item, ItemHandle target);
    bool OnMoveItemUnderItem(ItemHandle item, ItemHandle target);

    // Selection and focus
    void OnSetSelItem(ItemHandle item, bool select);
    void OnUnSelAllItem();
    bool OnIsSelItem(ItemHandle item) { return m_selector.IsItemSelected(item); }
    std::uint32_t OnGetSelItemCount() { return m_selector.GetSelectedItemCount(); }
    ItemHandle OnGetFirstSelItem() { return m_selector.GetNextItemSelected(ItemHandle::None); }
    ItemHandle OnGetNextSelItem(ItemHandle item) { return m_selector.GetNextItemSelected(item); }
    void OnSetItemFocus(ItemHandle item);
    ItemHandle OnGetItemFocus() { return m_selector.GetFocusItem(); }
    bool OnAlignItems(Unused, Alignment alignment);
    bool OnSpaceItems(Spacing direction, LONG gap);

    // The background item
    LRESULT OnSetSceneBg(const SCMINSERTSTRUCT* record);
    bool OnShowBackground(bool show);
    bool OnIsBgItem(Unused, ItemHandle item) { return m_selector.IsBgItem(item); }
    bool OnIsSelBgItem() { return m_selector.IsItemBgSelected(); }
    bool OnGetBackgroundType(Unused, std::string* type);
    void OnGetError(std::uint32_t* length, std::string* text);
    bool OnKillBgThread() { return true; }

    // Colours
    bool OnSetBgColor(COLORREF color);
    bool OnSetGridSize(Unused, LONG size);
    bool OnSetGridColors(COLORREF first, COLORREF second);
    bool OnSetSceneAreaColor(Unused, COLORREF color);
    bool OnSetRulersColors(COLORREF background, COLORREF text);
    bool OnSetGuidesColor(Unused, COLORREF color);
    bool OnSetSelColor(Unused, COLORREF color);
    bool OnSetSelBgColor(Unused, COLORREF color);
    bool OnSetSelRectShadowColor(Unused, COLORREF color);

    const std::shared_ptr<const engine::cEngineSession> m_engine = SceneEngine();

    // In the order in which they are sited.
    CSceneScroller& m_scroller = AddPart<CSceneScroller>(IID_ISceneScroller);
    CSceneBackground& m_background = AddPart<CSceneBackground>(SID_SSceneBackground);
    CSceneBitmap& m_bitmap = AddPart<CSceneBitmap>(IID_ISceneBitmap);
    CSceneSelector& m_selector = AddPart<CSceneSelector>(IID_ISceneSelector);
    CSceneRuller& m_rulers = AddPart<CSceneRuller>(IID_ISceneRuller);
    CManipulatorMgr& m_manipulators = AddPart<CManipulatorMgr>(IID_IManipulatorMgr);
    CGuideMgr& m_guides = AddPart<CGuideMgr>(IID_IGuideMgr);
    CModeManager& m_modes = AddPart<CModeManager>(IID_IModeManager);

    engine::cDIBSectionBitmap m_canvas;  // the client area, while it is composed
    std::uint32_t m_redrawLock = 0;
};
