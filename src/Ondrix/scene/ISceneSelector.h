#pragma once

#include <Ondrix/SceneNotifications.h>

#include "scene/items/ISceneItem.h"

inline constexpr IID IID_ISceneSelector = MakeGuid("{2D30B76A-D9FC-4FEA-B080-A3BE5911D2D3}");

enum class MouseAction { Press, Click };

template <class T>
struct tLimits {
    T lower;
    T upper;

    // The upper limit wins when the two are crossed.
    T Clamp(T value) const { return std::min(std::max(value, lower), upper); }
};

// The items of a scene in their z-order, the selection and the focus. An unknown handle acts as ItemHandle::None. Walks
// start at None and end with it; points and rectangles are in scene pixels. Fires IRedrawSink.
struct ISceneSelector : IUnknown {
    static constexpr const IID& kId = IID_ISceneSelector;

    virtual TComPtr<ISceneItem> GetItem(ItemHandle item) const = 0;
    // Every field of the item, as notifications carry it.
    virtual SCMNITEM DescribeItem(ItemHandle item) const = 0;
    // Toward the top.
    virtual ItemHandle GetNextItem(ItemHandle item) const = 0;
    virtual ItemHandle GetNextItemVisible(ItemHandle item) const = 0;
    virtual bool IsItemVisible(ItemHandle item) const = 0;
    virtual bool IsBgItem(ItemHandle item) const = 0;
    // The topmost visible item at the point.
    virtual ItemHandle HitTest(POINT point) const = 0;

    // These two answer whether the selection changed.
    virtual bool SelectItem(ItemHandle item, bool notify) = 0;
    virtual bool UnselectItem(ItemHandle item, bool notify) = 0;
    // What a press or a click on the item (None: on empty ground) does to selection and focus, given the Control key.
    virtual void SelectItem(ItemHandle item, MouseAction action) = 0;
    // Of the visible items, selects exactly those that meet the rectangle. Answers whether the selection changed.
    virtual bool SelectItems(const RECT& band) = 0;
    // The topmost item at the point, visible or not.
    virtual void SelectItemFromPoint(POINT point) = 0;
    virtual void UnselectAllItems() = 0;
    // From the item selected last to the one selected first.
    virtual ItemHandle GetNextItemSelected(ItemHandle item) const = 0;
    virtual bool IsItemSelected(ItemHandle item) const = 0;
    virtual std::uint32_t GetSelectedItemCount() const = 0;
    virtual void MoveSelection(POINT delta) = 0;

    // A hidden item takes no focus.
    virtual void SetFocus(ItemHandle item) = 0;
    virtual ItemHandle GetFocusItem() const = 0;

    // The background counts as one below the lowest image.
    virtual LONG GetItemZOrder(ItemHandle item) const = 0;
    // On top of the images that have that value already.
    virtual void MoveItem(ItemHandle item, LONG zOrder) = 0;
    // Of the images; 0 when there is none.
    virtual LONG GetZOrderMin() const = 0;
    virtual LONG GetZOrderMax() const = 0;

    // Shows the rollover pictures of exactly the items at the point. Answers whether any picture changed.
    virtual bool SwitchRollover(POINT point) = 0;
    virtual void ResetRollover() = 0;

    virtual COLORREF GetSelColor() const = 0;
    virtual COLORREF GetSelRectShadowColor() const = 0;

    // What the host allows; the selector only keeps them for the mouse tools.
    virtual tLimits<LONG> GetZOrderLimits() const = 0;
    virtual tLimits<LONG> GetOpacityLimits() const = 0;
    virtual tLimits<float> GetSizexLimits() const = 0;
    virtual tLimits<float> GetSizeyLimits() const = 0;
};
