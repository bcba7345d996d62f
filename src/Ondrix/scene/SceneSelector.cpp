#include "scene/SceneSelector.h"

#include <platform/Desktop.h>
#include <platform/ScopeExit.h>

#include "framework/Gfx.h"
#include "manipulators/ManipulatorInterfaces.h"
#include "rulers/RulerDrawing.h"
#include "scene/Notifications.h"
#include "scene/items/Arrangement.h"
#include "scene/items/SceneItemBackground.h"
#include "scene/items/SceneItemImage.h"

namespace {

using tNode = CItemList::tNode;
using Direction = tNode* (CItemList::*)(const tNode*) const;

constexpr Direction kUp = &CItemList::Above;
constexpr Direction kDown = &CItemList::Below;

ItemHandle HandleOf(const tNode* node) {
    return node ? node->handle : ItemHandle::None;
}

// The first item past `from` that passes the test.
template <class Test>
ItemHandle Seek(const CItemList& items, ItemHandle from, Direction step, Test test) {
    const tNode* node = (items.*step)(items.Find(from));
    while (node && !test(*node)) node = (items.*step)(node);
    return HandleOf(node);
}

ItemHandle SeekOverlay(const CItemList& items, ItemHandle from, Direction step) {
    const tNode* const start = items.Find(from);
    if (!start) return ItemHandle::None;
    const RECT rect = start->item->GetRect();
    return Seek(items, from, step,
                [&](const tNode& node) { return !node.IsBackground() && node.item->TestOverlap(rect); });
}

bool IsVisible(const tNode& node) {
    return node.visible;
}

}  // namespace

CSceneSelector::CSceneSelector() : m_selColor(platform::GetSysColor(platform::SysColor::Highlight)) {
    EnableConnectionPoints();
}

void CSceneSelector::OnSiteChanged() {
    m_window = SiteAs<ISceneWindow>().GetWindow();
    m_scroller = &Service<ISceneScroller>();
    Connect<IModeChangeSink>(Service<IModeManager>());
}

void CSceneSelector::OnSiteRemoving() noexcept {
    m_redraw.Close(AsUnknown());
    while (const tNode* node = m_items.Below(nullptr)) DeleteItem(node->handle);
    m_scroller = nullptr;
}

// Passed on like an item's other news. The selector's own sinks are not attached to that source, so they stay.
void CSceneSelector::Close(IUnknown* source) {
    Disconnect(source);
    m_redraw.Close(source);
}

// --- Items ---

ItemHandle CSceneSelector::InsertItem(const SCMINSERTSTRUCT& record, bool background) {
    if (background && HasBackground()) {
        SetBackground(record);
        return HandleOf(m_items.Background());
    }
    tNode& node = background ? m_items.Add(MakeObject<CSceneItemBackground>(), std::nullopt)
                             : m_items.Add(MakeObject<CSceneItemImage>(record), record.zOrder);
    const ItemHandle handle = node.handle;
    platform::ScopeExit undo([&] { DeleteItem(handle); });
    node.redrawConnection.Attach(IID_IRedrawSink, node.item.Get(), this);
    if (background) {
        Check(Query<IObjectWithSite>(node.item)->SetSite(Site()));
        SetBackground(record);
    }
    undo.Dismiss();
    NotifyRedraw();
    return handle;
}

void CSceneSelector::DeleteItem(ItemHandle item) {
    tNode* const node = m_items.Find(item);
    if (!node) return;
    const auto sited = Query<IObjectWithSite>(node->item);
    if (m_focus == item) m_focus = ItemHandle::None;
    m_items.Remove(*node);
    if (sited) sited->SetSite(nullptr);
    NotifyRedraw();
}

void CSceneSelector::ShowItem(ItemHandle item, bool show) {
    if (tNode* const node = m_items.Find(item); node && std::exchange(node->visible, show) && !show) {
        m_items.Unselect(*node);
        if (m_focus == item) m_focus = ItemHandle::None;
    }
    NotifyRedraw();
}

void CSceneSelector::CheckItemsDate() {
    for (tNode* node = m_items.Above(nullptr); node; node = m_items.Above(node)) node->item->CheckDate();
}

TComPtr<ISceneItem> CSceneSelector::GetItem(ItemHandle item) const {
    const tNode* const node = m_items.Find(item);
    return node ? node->item : nullptr;
}

SCMNITEM CSceneSelector::DescribeItem(ItemHandle item) const {
    SCMNITEM record{{.item = item, .mask = SCIF_ALL}, GetItemZOrder(item)};
    if (const tNode* const node = m_items.Find(item)) node->item->GetItem(record);
    return record;
}

bool CSceneSelector::IsItemVisible(ItemHandle item) const {
    const tNode* const node = m_items.Find(item);
    return node && node->visible;
}

// --- The background ---

TComPtr<ISceneItemBackground> CSceneSelector::BackgroundItem() const {
    return Query<ISceneItemBackground>(GetItem(HandleOf(m_items.Background())));
}

bool CSceneSelector::IsBgItem(ItemHandle item) const {
    const tNode* const node = m_items.Find(item);
    return node && node->IsBackground();
}

bool CSceneSelector::SetBackground(const SCMINSERTSTRUCT& record) {
    const auto background = BackgroundItem();
    return background && background->SetBackground(record);
}

void CSceneSelector::ShowBackground(bool show) {
    ShowItem(HandleOf(m_items.Background()), show);
}

bool CSceneSelector::IsItemBgSelected() const {
    return IsItemSelected(HandleOf(m_items.Background()));
}

std::string CSceneSelector::GetBackgroundType() const {
    const auto background = BackgroundItem();
    return background ? background->GetBackgroundType() : std::string();
}

std::string CSceneSelector::GetError() const {
    const auto background = BackgroundItem();
    return background ? background->GetError() : std::string();
}

void CSceneSelector::OnTimerBackground() {
    if (const auto background = BackgroundItem()) background->OnTimerBackground();
}

// --- Walks ---

ItemHandle CSceneSelector::GetNextItem(ItemHandle item) const {
    return HandleOf(m_items.Above(m_items.Find(item)));
}

ItemHandle CSceneSelector::GetPreviousItem(ItemHandle item) const {
    return HandleOf(m_items.Below(m_items.Find(item)));
}

ItemHandle CSceneSelector::GetNextItemVisible(ItemHandle item) const {
    return Seek(m_items, item, kUp, IsVisible);
}

ItemHandle CSceneSelector::GetPreviousItemVisible(ItemHandle item) const {
    return Seek(m_items, item, kDown, IsVisible);
}

ItemHandle CSceneSelector::GetItemFromPoint(POINT point) const {
    return Seek(m_items, ItemHandle::None, kDown, [point](const tNode& node) { return node.item->HitTest(point); });
}

ItemHandle CSceneSelector::HitTestBelow(ItemHandle above, POINT point) const {
    return Seek(m_items, above, kDown,
                [point](const tNode& node) { return node.visible && node.item->HitTest(point); });
}

ItemHandle CSceneSelector::GetUpperOverlayItem(ItemHandle item) const {
    return SeekOverlay(m_items, item, kUp);
}

ItemHandle CSceneSelector::GetLowerOverlayItem(ItemHandle item) const {
    return SeekOverlay(m_items, item, kDown);
}

// --- Selection and focus ---

bool CSceneSelector::SelectItem(ItemHandle item, bool notify) {
    tNode* const node = m_items.Find(item);
    if (!node || !m_items.Select(*node)) return false;
    if (notify) NotifyRedraw();
    return true;
}

bool CSceneSelector::UnselectItem(ItemHandle item, bool notify) {
    tNode* const node = m_items.Find(item);
    if (!node || !m_items.Unselect(*node)) return false;
    if (notify) NotifyRedraw();
    return true;
}

// A press on a selected item leaves the others selected, so that all can be dragged; only the click singles it out.
void CSceneSelector::SelectItem(ItemHandle item, MouseAction action) {
    const bool selected = IsItemSelected(item);
    const bool press = action == MouseAction::Press;
    if (m_items.Find(item)) SetFocus(item);

    if (platform::IsKeyDown(VK_CONTROL)) {
        if (press && !UnselectItem(item, true)) SelectItem(item, true);
    } else if (press ? !selected : selected && GetSelectedItemCount() > 1) {
        UnselectAllItems();
        SelectItem(item, true);
    }
}

bool CSceneSelector::SelectItems(const RECT& band) {
    bool changed = false;
    for (tNode* node = m_items.Above(nullptr); node; node = m_items.Above(node)) {
        if (!node->visible) continue;
        const bool outside = IntersectRect(NormalizeRect(node->item->GetRect()), NormalizeRect(band)).IsEmpty();
        changed |= outside ? m_items.Unselect(*node) : m_items.Select(*node);
    }
    if (changed) NotifyRedraw();
    return changed;
}

void CSceneSelector::SelectItemFromPoint(POINT point) {
    SelectItem(GetItemFromPoint(point), true);
}

void CSceneSelector::UnselectAllItems() {
    m_items.UnselectAll();
    NotifyRedraw();
}

ItemHandle CSceneSelector::GetNextItemSelected(ItemHandle item) const {
    return HandleOf(m_items.NextSelected(m_items.Find(item)));
}

bool CSceneSelector::IsItemSelected(ItemHandle item) const {
    const tNode* const node = m_items.Find(item);
    return node && node->IsSelected();
}

std::uint32_t CSceneSelector::GetSelectedItemCount() const {
    return static_cast<std::uint32_t>(m_items.Selected().size());
}

void CSceneSelector::SetFocus(ItemHandle item) {
    m_focus = IsItemVisible(item) ? item : ItemHandle::None;
    NotifyRedraw();
}

// --- Z-order ---

LONG CSceneSelector::GetItemZOrder(ItemHandle item) const {
    const tNode* const node = m_items.Find(item);
    if (!node) return 0;
    return node->IsBackground() ? platform::SaturatedDifference(GetZOrderMin(), 1) : node->ZOrder();
}

LONG CSceneSelector::GetZOrderMin() const {
    const tNode* const lowest = m_items.LowestImage();
    return lowest ? lowest->ZOrder() : 0;
}

LONG CSceneSelector::GetZOrderMax() const {
    const tNode* const top = m_items.Below(nullptr);
    return top ? top->ZOrder() : 0;
}

void CSceneSelector::MoveItem(ItemHandle item, LONG zOrder) {
    tNode* const node = m_items.Find(item);
    if (!node || node->IsBackground() || node->ZOrder() == zOrder) return;
    m_items.Move(*node, zOrder);
    NotifyRedraw();
}

void CSceneSelector::MoveItemOnItem(ItemHandle item, ItemHandle target) {
    tNode* const node = m_items.Find(item);
    const tNode* const other = m_items.Find(target);
    if (!node || !other || node == other || node->IsBackground() || other->IsBackground()) return;
    if (node->ZOrder() > other->ZOrder()) return;
    m_items.MoveAbove(*node, other->ZOrder());
    NotifyRedraw();
}

void CSceneSelector::MoveItemUnderItem(ItemHandle item, ItemHandle target) {
    tNode* const node = m_items.Find(item);
    // Nothing goes under the background; the nearest place is under the lowest image.
    const tNode* const other = IsBgItem(target) ? m_items.LowestImage() : m_items.Find(target);
    if (!node || !other || node == other || node->IsBackground() || node->ZOrder() < other->ZOrder()) return;
    m_items.MoveBelow(*node, other->ZOrder());
    NotifyRedraw();
}

// --- Moving the selection ---

void CSceneSelector::MoveSelection(POINT delta) {
    for (const tNode* node : m_items.Selected()) {
        const SCMITEM record = ReadItem(*node->item, SCIF_POSITION);
        MoveItemTo(*node->item, POINT{record.x, record.y} + delta, false);
    }
    NotifyRedraw();
}

void CSceneSelector::AlignItems(Alignment alignment) {
    if (GetSelectedItemCount() < 2 || !IsItemSelected(m_focus)) return;
    const RECT reference = GetItem(m_focus)->GetRect();
    for (const tNode* node : m_items.Selected()) {
        if (node->handle != m_focus) AlignItem(*node->item, reference, alignment);
    }
    ReportMovedSelection(m_focus);
}

void CSceneSelector::SpaceItems(Spacing direction, LONG gap) {
    if (GetSelectedItemCount() < 2) return;
    std::vector<ISceneItem*> items;
    for (const tNode* node : m_items.Selected()) items.push_back(node->item.Get());
    SpaceEvenly(items, direction, gap);
    ReportMovedSelection(ItemHandle::None);
}

void CSceneSelector::ReportMovedSelection(ItemHandle except) const {
    std::vector<SCMNITEM> moved;
    for (const tNode* node : m_items.Selected()) {
        if (node->handle != except) moved.push_back(DescribeItem(node->handle));
    }
    SendItemsNotification(m_window, SCMN_MOVEITEMS, moved);
}

// --- Rollover ---

bool CSceneSelector::SwitchRollover(POINT point) {
    bool changed = false;
    for (tNode* node = m_items.Above(nullptr); node; node = m_items.Above(node)) {
        changed |= node->item->SetRollover(node->item->HitTest(point));
    }
    return changed;
}

void CSceneSelector::ResetRollover() {
    for (tNode* node = m_items.Above(nullptr); node; node = m_items.Above(node)) node->item->SetRollover(false);
}

void CSceneSelector::NotifyModeChange(eSceneMode mode) {
    if (mode == eSceneMode::Rollover) {
        SwitchRollover(m_scroller->ScreenToBitmap(platform::GetCursorPos(m_window)));
    } else {
        ResetRollover();
    }
    NotifyRedraw();
}

// --- Settings ---

void CSceneSelector::SetItemLimits(bool lower, const SCMITEM& record) {
    const auto set = [lower](auto& limits, auto value) { (lower ? limits.lower : limits.upper) = value; };
    set(m_zOrderLimits, record.x);
    set(m_opacityLimits, record.opacity);
    set(m_widthLimits, record.width);
    set(m_heightLimits, record.height);
}

void CSceneSelector::SetSelColor(COLORREF color) {
    m_selColor = color;
    NotifyRedraw();
}

void CSceneSelector::SetSelBgColor(COLORREF color) {
    m_selBgColor = color;
    NotifyRedraw();
}

void CSceneSelector::SetSelRectShadowColor(COLORREF color) {
    m_selRectShadowColor = color;
    NotifyRedraw();
}

// --- Drawing ---

platform::Pixel CSceneSelector::MaskColor(const tNode& node) const {
    constexpr std::uint8_t kMaskAlpha = 0x40;
    return platform::ToPixel(node.IsBackground() ? m_selBgColor : m_selColor, kMaskAlpha);
}

void CSceneSelector::Draw(engine::IBitmap& target, platform::Dc& dc) {
    for (const tNode* node = m_items.Above(nullptr); node; node = m_items.Above(node)) {
        if (!node->visible) continue;
        node->drawing->Draw(target, dc);
        if (node->IsSelected()) FillAlphaRect(target, NormalizeRect(node->item->GetRect()), MaskColor(*node));
    }
}

void CSceneSelector::PreDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) {
    for (const tNode* node : m_items.Selected()) {
        if (!node->visible) continue;
        const RECT rect = m_scroller->BitmapToScreen(node->item->GetRect());
        ShadeRuler(top, Axis::X, rect, MaskColor(*node));
        ShadeRuler(left, Axis::Y, rect, MaskColor(*node));
    }
}
