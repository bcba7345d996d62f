#pragma once

#include "framework/SceneObjectBase.h"
#include "scene/ISceneSelector.h"
#include "scene/Sinks.h"
#include "scene/items/ItemList.h"

// Owns the items of a scene window. It creates, orders, selects and draws them, and passes their requests for a redraw
// on to its own sinks.
class CSceneSelector final : public TImplements<CSceneObjectBase, ISceneSelector, ISceneRedraw, IRedrawSink,
                                                IRullerDrawable, IModeChangeSink> {
public:
    CSceneSelector();

    // Raises CWmxException, and then leaves no item behind. A background that is there already takes the new record.
    ItemHandle InsertItem(const SCMINSERTSTRUCT& record, bool background);
    void DeleteItem(ItemHandle item);
    void ShowItem(ItemHandle item, bool show);
    void CheckItemsDate();

    // Toward the bottom.
    ItemHandle GetPreviousItem(ItemHandle item) const;
    ItemHandle GetPreviousItemVisible(ItemHandle item) const;
    // The topmost item at the point, visible or not.
    ItemHandle GetItemFromPoint(POINT point) const;
    // The first visible item at the point under `above`, or from the top.
    ItemHandle HitTestBelow(ItemHandle above, POINT point) const;
    // The nearest image that overlaps the item.
    ItemHandle GetUpperOverlayItem(ItemHandle item) const;
    ItemHandle GetLowerOverlayItem(ItemHandle item) const;

    // Nothing happens to an item whose value is on that side of the target's already.
    void MoveItemOnItem(ItemHandle item, ItemHandle target);
    void MoveItemUnderItem(ItemHandle item, ItemHandle target);

    // Both need two selected items, and report those that they placed with SCMN_MOVEITEMS. Aligning goes by the focus
    // item, which must be one of them.
    void AlignItems(Alignment alignment);
    void SpaceItems(Spacing direction, LONG gap);

    // The record's x is the z-order.
    void SetItemLimits(bool lower, const SCMITEM& record);
    void SetSelColor(COLORREF color);
    void SetSelBgColor(COLORREF color);
    void SetSelRectShadowColor(COLORREF color);

    // Without a background item these do nothing, and answer false or an empty text.
    bool HasBackground() const { return m_items.Background() != nullptr; }
    bool SetBackground(const SCMINSERTSTRUCT& record);
    void ShowBackground(bool show);
    bool IsItemBgSelected() const;
    std::string GetBackgroundType() const;
    std::string GetError() const;
    void OnTimerBackground();

    TComPtr<ISceneItem> GetItem(ItemHandle item) const override;
    SCMNITEM DescribeItem(ItemHandle item) const override;
    ItemHandle GetNextItem(ItemHandle item) const override;
    ItemHandle GetNextItemVisible(ItemHandle item) const override;
    bool IsItemVisible(ItemHandle item) const override;
    bool IsBgItem(ItemHandle item) const override;
    ItemHandle HitTest(POINT point) const override { return HitTestBelow(ItemHandle::None, point); }
    bool SelectItem(ItemHandle item, bool notify) override;
    bool UnselectItem(ItemHandle item, bool notify) override;
    void SelectItem(ItemHandle item, MouseAction action) override;
    bool SelectItems(const RECT& band) override;
    void SelectItemFromPoint(POINT point) override;
    void UnselectAllItems() override;
    ItemHandle GetNextItemSelected(ItemHandle item) const override;
    bool IsItemSelected(ItemHandle item) const override;
    std::uint32_t GetSelectedItemCount() const override;
    void MoveSelection(POINT delta) override;
    void SetFocus(ItemHandle item) override;
    ItemHandle GetFocusItem() const override { return m_focus; }
    LONG GetItemZOrder(ItemHandle item) const override;
    void MoveItem(ItemHandle item, LONG zOrder) override;
    LONG GetZOrderMin() const override;
    LONG GetZOrderMax() const override;
    bool SwitchRollover(POINT point) override;
    void ResetRollover() override;
    COLORREF GetSelColor() const override { return m_selColor; }
    COLORREF GetSelRectShadowColor() const override { return m_selRectShadowColor; }
    tLimits<LONG> GetZOrderLimits() const override { return m_zOrderLimits; }
    tLimits<LONG> GetOpacityLimits() const override { return m_opacityLimits; }
    tLimits<float> GetSizexLimits() const override { return m_widthLimits; }
    tLimits<float> GetSizeyLimits() const override { return m_heightLimits; }

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;
    void PreDrawRuller(const tRullerCanvas& top, const tRullerCanvas& left) override;
    void PostDrawRuller(const tRullerCanvas&, const tRullerCanvas&) override {}

    void NotifyRedraw() override { m_redraw.Notify(); }
    void NotifyModeChange(eSceneMode mode) override;
    void Close(IUnknown* source) override;

private:
    using tNode = CItemList::tNode;

    // The ranges of an image's attributes, until the host gives its own.
    static constexpr tLimits<LONG> kZOrderRange{-10000, 10000};
    static constexpr tLimits<LONG> kOpacityRange{0, 100};
    static constexpr tLimits<float> kSizeRange{-500000, 500000};

    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override;

    TComPtr<ISceneItemBackground> BackgroundItem() const;
    platform::Pixel MaskColor(const tNode& node) const;
    void ReportMovedSelection(ItemHandle except) const;

    HWND m_window = HWND::None;
    ISceneScroller* m_scroller = nullptr;
    CItemList m_items;
    ItemHandle m_focus = ItemHandle::None;

    COLORREF m_selColor;
    COLORREF m_selBgColor = platform::MakeColor(255, 0, 0);
    COLORREF m_selRectShadowColor = platform::MakeColor(255, 0, 0);
    tLimits<LONG> m_zOrderLimits = kZOrderRange;
    tLimits<LONG> m_opacityLimits = kOpacityRange;
    tLimits<float> m_widthLimits = kSizeRange;
    tLimits<float> m_heightLimits = kSizeRange;

    CCnxRedraw m_redraw{*this};
};
