// The scene window's message table, and the handlers of the host's messages.

#include <Mordane/ErrorLog.h>

#include "scene/SceneWndCls.h"

const tMessageMap& CSceneWndCls::GetMessageMap() const {
    using Self = CSceneWndCls;
    static constexpr tMessageMapEntry kEntries[] = {
        On<&Self::OnNcCalcSize>(WM_NCCALCSIZE),
        On<&Self::OnNcPaint>(WM_NCPAINT),
        On<&Self::OnSize>(WM_SIZE),
        On<&Self::OnHScroll>(WM_HSCROLL),
        On<&Self::OnVScroll>(WM_VSCROLL),
        On<&Self::OnActivate>(WM_ACTIVATE),
        On<&Self::OnSetFocus>(WM_SETFOCUS),
        On<&Self::OnKillFocus>(WM_KILLFOCUS),
        On<&Self::UpdateAll>(WM_SYSCOLORCHANGE),

        On<&Self::OnTimer>(WM_TIMER),
        On<&Self::OnKeyDown>(WM_KEYDOWN),
        On<&Self::OnKeyUp>(WM_KEYUP),
        On<&Self::OnKeyUp>(WM_SYSKEYUP),  // a mode key let go while Alt is held
        On<&Self::OnMouseMove>(WM_MOUSEMOVE),
        On<&Self::OnButton<&IManipulator::OnLButtonDown>>(WM_LBUTTONDOWN),
        On<&Self::OnButton<&IManipulator::OnLButtonUp>>(WM_LBUTTONUP),
        On<&Self::OnButton<&IManipulator::OnLButtonDblClk>>(WM_LBUTTONDBLCLK),
        On<&Self::OnButton<&IManipulator::OnRButtonDown>>(WM_RBUTTONDOWN),
        On<&Self::OnButton<&IManipulator::OnRButtonUp>>(WM_RBUTTONUP),
        On<&Self::OnButton<&IManipulator::OnRButtonDblClk>>(WM_RBUTTONDBLCLK),
        On<&Self::OnNcMouseMove>(WM_NCMOUSEMOVE),
        On<&Self::OnNcButton<&IManipulator::OnLButtonDown>>(WM_NCLBUTTONDOWN),
        On<&Self::OnNcButton<&IManipulator::OnLButtonUp>>(WM_NCLBUTTONUP),
        On<&Self::OnNcButton<&IManipulator::OnLButtonDblClk>>(WM_NCLBUTTONDBLCLK),
        On<&Self::OnNcButton<&IManipulator::OnRButtonDown>>(WM_NCRBUTTONDOWN),
        On<&Self::OnNcButton<&IManipulator::OnRButtonUp>>(WM_NCRBUTTONUP),
        On<&Self::OnNcButton<&IManipulator::OnRButtonDblClk>>(WM_NCRBUTTONDBLCLK),

        On<&Self::OnSetSceneSize>(SCM_SETSCENESIZE),
        On<&Self::OnGetSceneSize>(SCM_GETSCENESIZE),
        On<&Self::OnInsertItem>(SCM_INSERTITEM),
        On<&Self::OnSetItem>(SCM_SETITEM),
        On<&Self::OnGetItem>(SCM_GETITEM),
        On<&Self::OnDeleteItem>(SCM_DELETEITEM),
        On<&Self::OnSetItemFocus>(SCM_SETITEMFOCUS),
        On<&Self::OnSetSelItem>(SCM_SETSELITEM),
        On<&Self::OnHitTest>(SCM_HITTEST),
        On<&Self::OnHitItem>(SCM_HITITEM),
        On<&Self::OnMoveItem>(SCM_MOVEITEM),
        On<&Self::OnGetUpperOverlayItem>(SCM_GETUPPEROVERLAYITEM),
        On<&Self::OnGetLowerOverlayItem>(SCM_GETLOWEROVERLAYITEM),
        On<&Self::OnEnumItem>(SCM_ENUMITEM),
        On<&Self::OnGetSelItemCount>(SCM_GETSELITEMCOUNT),
        On<&Self::OnSetRedraw>(SCM_SETREDRAW),
        On<&Self::OnSetSceneBg>(SCM_SETSCENEBG),
        On<&Self::OnGetFirstSelItem>(SCM_GETFIRSTSELITEM),
        On<&Self::OnGetNextSelItem>(SCM_GETNEXTSELITEM),
        On<&Self::OnUnSelAllItem>(SCM_UNSELALLITEM),
        On<&Self::OnIsSelItem>(SCM_ISSELITEM),
        On<&Self::OnMoveItemOnItem>(SCM_MOVEITEMONITEM),
        On<&Self::OnMoveItemUnderItem>(SCM_MOVEITEMUNDERITEM),
        On<&Self::OnGetItemZOrder>(SCM_GETITEMZORDER),
        On<&Self::OnGetError>(SCM_GETERROR),
        On<&Self::OnSetZoomFactor>(SCM_SETZOOMFACTOR),
        On<&Self::OnGetZoomFactor>(SCM_GETZOOMFACTOR),
        On<&Self::OnSetRulerMetric>(SCM_SETRULERMETRIC),
        On<&Self::OnGetRulerMetric>(SCM_GETRULERMETRIC),
        On<&Self::OnEnableRuler>(SCM_ENABLERULER),
        On<&Self::OnSetMode>(SCM_SETMODE),
        On<&Self::OnGetBmpCoords>(SCM_GETBMPCOORDS),
        On<&Self::OnDelAllGuides>(SCM_DELALLGUIDES),
        On<&Self::OnShowItem>(SCM_SHOWITEM),
        On<&Self::OnShowBackground>(SCM_SHOWBACKGROUND),
        On<&Self::OnSetGuidesColor>(SCM_SETGUIDESCOLOR),
        On<&Self::OnShowGuides>(SCM_SHOWGUIDES),
        On<&Self::OnKillBgThread>(SCM_KILLBGTHREAD),
        On<&Self::OnGetBackgroundType>(SCM_GETBACKGROUNDTYPE),
        On<&Self::OnSceneScroll>(SCM_SCENESCROLL),
        On<&Self::OnAlignItems>(SCM_ALIGNITEMS),
        On<&Self::OnGetItemFocus>(SCM_GETITEMFOCUS),
        On<&Self::OnSetSelColor>(SCM_SETSELCOLOR),
        On<&Self::OnSetSelRectShadowColor>(SCM_SETSELRECTSHADOWCOLOR),
        On<&Self::OnCheckItemsDate>(SCM_CHECKITEMSDATE),
        On<&Self::OnSetItemLimits>(SCM_SETITEMLIMITS),
        On<&Self::OnSpaceItems>(SCM_SPACEITEMS),
        On<&Self::OnIsSelBgItem>(SCM_ISSELBGITEM),
        On<&Self::OnSetSelBgColor>(SCM_SETSELBGCOLOR),
        On<&Self::OnSetGridSize>(SCM_SETGRIDSIZE),
        On<&Self::OnSetGridColors>(SCM_SETGRIDCOLORS),
        On<&Self::OnSetRulersColors>(SCM_SETRULERSCOLORS),
        On<&Self::OnIsBgItem>(SCM_ISBGITEM),
        On<&Self::OnSetBgColor>(SCM_SETBGCOLOR),
        On<&Self::OnSetSceneAreaColor>(SCM_SETSCENEAREACOLOR),
    };
    static constexpr tMessageMap kMap{&CWinProc::s_MessageMap, kEntries};
    return kMap;
}

// --- The scene and the view of it ---

bool CSceneWndCls::OnSetSceneSize(Unused, const SIZE* size) {
    try {
        if (size) m_bitmap.SetSize(*size);
    } catch (const CWmxException&) {
        g_Log.Empty();
    }
    Update();
    return true;
}

bool CSceneWndCls::OnGetSceneSize(Unused, SIZE* size) {
    if (size) *size = {m_bitmap.GetWidth(), m_bitmap.GetHeight()};
    return true;
}

void CSceneWndCls::OnSetRedraw(bool allow) {
    if (!allow) {
        ++m_redrawLock;
    } else if (m_redrawLock != 0) {
        --m_redrawLock;
    }
    UpdateAll();
}

bool CSceneWndCls::OnSetZoomFactor(Unused, const float* zoom) {
    const bool accepted = zoom && m_scroller.SetZoomFactor(*zoom);
    UpdateAll();
    return accepted;
}

bool CSceneWndCls::OnGetZoomFactor(Unused, float* zoom) {
    if (zoom) *zoom = m_scroller.GetZoom();
    return true;
}

bool CSceneWndCls::OnGetBmpCoords(Unused, POINT* point) {
    if (point) *point = m_scroller.ScreenToBitmap(*point);
    return true;
}

bool CSceneWndCls::OnSceneScroll(Unused, SceneScroll code) {
    m_scroller.Scroll(code);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSetMode(eSceneMode mode) {
    m_modes.SetPermanentMode(mode);
    UpdateAll();
    return true;
}

// --- Rulers and guides ---

bool CSceneWndCls::OnEnableRuler(bool show) {
    if (show) {
        m_rulers.Show();
    } else {
        m_rulers.Hide();
    }
    platform::ApplyFrameChange(m_hWnd);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSetRulerMetric(Unused, RulerMetric metric) {
    if (metric != RulerMetric::Pixels && metric != RulerMetric::Percent) return false;
    m_rulers.SetMetric(metric);
    UpdateNc();
    return true;
}

bool CSceneWndCls::OnGetRulerMetric(Unused, RulerMetric* metric) {
    if (metric) *metric = m_rulers.GetMetric();
    return true;
}

bool CSceneWndCls::OnShowGuides(bool show) {
    m_guides.Show(show);
    Update();
    return true;
}

bool CSceneWndCls::OnDelAllGuides() {
    m_guides.DeleteAllGuides();
    Update();
    return true;
}

// --- Items ---

ItemHandle CSceneWndCls::OnInsertItem(bool repaint, const SCMINSERTSTRUCT* record) {
    if (!record) return ItemHandle::None;
    try {
        const ItemHandle item = m_selector.InsertItem(*record, false);
        OnUnSelAllItem();
        if (repaint) Update();
        return item;
    } catch (const CWmxException&) {
        g_Log.Empty();
        return ItemHandle::None;
    }
}

bool CSceneWndCls::OnSetItem(bool repaint, const SCMITEM* record) {
    const auto item = record ? m_selector.GetItem(record->item) : nullptr;
    if (!item) return false;
    item->SetItem(*record, true);
    if (repaint) UpdateAll();
    return true;
}

bool CSceneWndCls::OnGetItem(Unused, SCMITEM* record) {
    const auto item = record ? m_selector.GetItem(record->item) : nullptr;
    if (!item) return false;
    item->GetItem(*record);
    return true;
}

bool CSceneWndCls::OnDeleteItem(bool repaint, ItemHandle item) {
    m_selector.DeleteItem(item);
    if (repaint) UpdateAll();
    return true;
}

bool CSceneWndCls::OnShowItem(bool show, ItemHandle item) {
    m_selector.ShowItem(item, show);
    UpdateAll();
    return true;
}

ItemHandle CSceneWndCls::OnEnumItem(ItemWalk walk, ItemHandle item) {
    switch (walk) {
        case ItemWalk::First: return m_selector.GetNextItem(ItemHandle::None);
        case ItemWalk::Last: return m_selector.GetPreviousItem(ItemHandle::None);
        case ItemWalk::Next: return m_selector.GetNextItem(item);
        case ItemWalk::Previous: return m_selector.GetPreviousItem(item);
    }
    return item;
}

ItemHandle CSceneWndCls::OnHitTest(ItemHandle above, LPARAM clientPoint) {
    return m_selector.HitTestBelow(above, m_scroller.ScreenToBitmap(platform::PointFromParam(clientPoint)));
}

bool CSceneWndCls::OnHitItem(ItemHandle item, LPARAM clientPoint) {
    const auto found = m_selector.GetItem(item);
    return found && found->HitTest(m_scroller.ScreenToBitmap(platform::PointFromParam(clientPoint)));
}

bool CSceneWndCls::OnCheckItemsDate() {
    m_selector.CheckItemsDate();
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSetItemLimits(ItemLimit limit, const SCMITEM* record) {
    if (record) m_selector.SetItemLimits(limit == ItemLimit::Lower, *record);
    return true;
}

// --- Z-order ---

bool CSceneWndCls::OnMoveItem(ItemHandle item, LONG zOrder) {
    m_selector.MoveItem(item, zOrder);
    Update();
    return true;
}

bool CSceneWndCls::OnMoveItemOnItem(ItemHandle item, ItemHandle target) {
    m_selector.MoveItemOnItem(item, target);
    Update();
    return true;
}

bool CSceneWndCls::OnMoveItemUnderItem(ItemHandle item, ItemHandle target) {
    m_selector.MoveItemUnderItem(item, target);
    Update();
    return true;
}

// --- Selection and focus ---

void CSceneWndCls::OnSetSelItem(ItemHandle item, bool select) {
    if (select) {
        m_selector.SelectItem(item, true);
    } else {
        m_selector.UnselectItem(item, true);
    }
    Update();
}

void CSceneWndCls::OnUnSelAllItem() {
    m_selector.UnselectAllItems();
    Update();
}

void CSceneWndCls::OnSetItemFocus(ItemHandle item) {
    m_selector.SetFocus(item);
    Update();
}

bool CSceneWndCls::OnAlignItems(Unused, Alignment alignment) {
    m_selector.AlignItems(alignment);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSpaceItems(Spacing direction, LONG gap) {
    m_selector.SpaceItems(direction, gap);
    UpdateAll();
    return true;
}

// --- The background item ---

LRESULT CSceneWndCls::OnSetSceneBg(const SCMINSERTSTRUCT* record) {
    if (!record) return 0;
    const LRESULT result = m_selector.HasBackground() ? platform::ToParam(m_selector.SetBackground(*record))
                                                      : platform::ToParam(m_selector.InsertItem(*record, true));
    Update();
    return result;
}

bool CSceneWndCls::OnShowBackground(bool show) {
    m_selector.ShowBackground(show);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnGetBackgroundType(Unused, std::string* type) {
    if (type) *type = m_selector.GetBackgroundType();
    Update();
    return true;
}

void CSceneWndCls::OnGetError(std::uint32_t* length, std::string* text) {
    const std::string error = m_selector.GetError();
    if (length) *length = static_cast<std::uint32_t>(error.size());
    if (text) *text = error;
}

// --- Colours ---

bool CSceneWndCls::OnSetBgColor(COLORREF color) {
    m_background.SetColor(color);
    platform::RedrawWindow(m_hWnd);
    return true;
}

bool CSceneWndCls::OnSetGridSize(Unused, LONG size) {
    m_background.SetGridSize(size);
    Update();
    return true;
}

bool CSceneWndCls::OnSetGridColors(COLORREF first, COLORREF second) {
    m_background.SetGridColors(first, second);
    Update();
    return true;
}

bool CSceneWndCls::OnSetSceneAreaColor(Unused, COLORREF color) {
    m_scroller.SetSceneAreaColor(color);
    m_rulers.SetSceneAreaColor(color);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSetRulersColors(COLORREF background, COLORREF text) {
    m_rulers.SetColors(background, text);
    UpdateNc();
    return true;
}

bool CSceneWndCls::OnSetGuidesColor(Unused, COLORREF color) {
    m_guides.SetColor(color);
    Update();
    return true;
}

bool CSceneWndCls::OnSetSelColor(Unused, COLORREF color) {
    m_selector.SetSelColor(color);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSetSelBgColor(Unused, COLORREF color) {
    m_selector.SetSelBgColor(color);
    UpdateAll();
    return true;
}

bool CSceneWndCls::OnSetSelRectShadowColor(Unused, COLORREF color) {
    m_selector.SetSelRectShadowColor(color);
    UpdateAll();
    return true;
}
