#include "manipulators/items/ResizeSelManipulator.h"

#include "scene/Notifications.h"

using platform::SaturatedDifference;
using platform::SaturatedSum;
using platform::SaturateToInt;

namespace {

using Side = CResizeRect::Side;

constexpr LONG kHandleSize = 10;

RECT BoundsOf(const std::vector<SCMITEM>& items) {
    RECT bounds;
    for (const SCMITEM& item : items) bounds = UnionRect(bounds, NormalizeRect(item.rect));
    return bounds;
}

platform::Cursor CursorFor(CResizeRect::tSides handle) {
    if (handle.x == Side::Middle) return platform::Cursor::SizeNS;
    if (handle.y == Side::Middle) return platform::Cursor::SizeWE;
    return handle.x == handle.y ? platform::Cursor::SizeNWSE : platform::Cursor::SizeNESW;
}

void MoveEdge(Side side, LONG& start, LONG& end, LONG to) {
    if (side != Side::Middle) (side == Side::Start ? start : end) = to;
}

void SetLength(Side side, LONG& start, LONG& end, LONG length) {
    MoveEdge(side, start, end, side == Side::Start ? SaturatedDifference(end, length) : SaturatedSum(start, length));
}

bool HasRatio(SIZE size) {
    return size.cx != 0 && size.cy != 0;
}

SIZE GrownToRatio(SIZE size, SIZE model) {
    const double width = size.cx;
    const double height = size.cy;
    if (width / height >= static_cast<double>(model.cx) / model.cy) {
        return {size.cx, SaturateToInt(width * model.cy / model.cx)};
    }
    return {SaturateToInt(height * model.cx / model.cy), size.cy};
}

// Takes one direction of the selection's bounds from what they were to what they are now.
struct tStretch {
    LONG fromStart;
    LONG fromEnd;
    LONG toStart;
    LONG toEnd;
    float scale = static_cast<float>(SaturatedDifference(toEnd, toStart)) /
                  static_cast<float>(SaturatedDifference(fromEnd, fromStart));

    // Each edge of an item keeps its scaled distance from the nearer edge of the bounds, so rounding opens no gap
    // there.
    void Apply(LONG& first, LONG& second, float& percent) const {
        LONG& low = first <= second ? first : second;
        LONG& high = first <= second ? second : first;
        low = SaturatedSum(SaturateToInt(static_cast<float>(SaturatedDifference(low, fromStart)) * scale), toStart);
        high = SaturatedSum(SaturateToInt(static_cast<float>(SaturatedDifference(high, fromEnd)) * scale), toEnd);
        percent *= scale;
    }
};

}  // namespace

void CResizeSelManipulator::UpdateResizeRect() {
    std::vector<SCMITEM> items = GetSelectedItems(SCIF_RECT);
    std::erase_if(items, [this](const SCMITEM& record) { return !m_selector->IsItemVisible(record.item); });
    const RECT bounds = BoundsOf(items);
    m_frame.reset();
    if (!bounds.IsEmpty()) m_frame.emplace(m_scroller->BitmapToScreen(bounds), kHandleSize);
}

void CResizeSelManipulator::Draw(engine::IBitmap&, platform::Dc& dc) {
    UpdateResizeRect();
    platform::Dc inverting = dc;
    inverting.rasterOp = platform::RasterOp::Not;
    if (m_frame) m_frame->Draw(inverting);
}

std::optional<CResizeRect::tSides> CResizeSelManipulator::HandleAt(POINT point) const {
    using Handle = CResizeRect::eHandlePos;
    const Handle handle = m_frame ? m_frame->HitHandle(point) : Handle::None;
    if (handle == Handle::None || handle == Handle::Inside) return std::nullopt;
    return CResizeRect::SidesOf(handle);
}

bool CResizeSelManipulator::SetCursor(UINT, POINT point) {
    const auto handle = HandleAt(point);
    return handle && ShowCursor(CursorFor(*handle));
}

bool CResizeSelManipulator::OnLButtonDown(UINT, POINT point) {
    const auto handle = HandleAt(point);
    if (!handle) return false;
    const CModeLock lock(*m_modes);
    if (!lock) return true;
    m_handle = *handle;
    m_frameSize = m_frame->GetRect().Size();
    Resize();
    return true;
}

void CResizeSelManipulator::Resize() {
    m_initialItems = GetSelectedItems(SCIF_RECT | SCIF_SIZE);
    m_initialBounds = BoundsOf(m_initialItems);
    m_limited = false;
    // The selection may have gone since its frame was drawn.
    if (!m_initialBounds.IsEmpty()) Drag(MouseButton::Left);
    m_initialItems.clear();
}

// Clears `keepRatio` when there is none to keep.
RECT CResizeSelManipulator::RecalcResizeRect(POINT scenePoint, bool& keepRatio) const {
    if (IsSnapping()) scenePoint = m_guides->ProposePoint(scenePoint).value_or(scenePoint);
    RECT rect = m_initialBounds;
    MoveEdge(m_handle.x, rect.left, rect.right, scenePoint.x);
    MoveEdge(m_handle.y, rect.top, rect.bottom, scenePoint.y);

    const bool corner = m_handle.x != Side::Middle && m_handle.y != Side::Middle;
    keepRatio = keepRatio && corner && HasRatio(rect.Size()) && HasRatio(m_frameSize);
    if (keepRatio) {
        const SIZE size = GrownToRatio(rect.Size(), m_frameSize);
        SetLength(m_handle.x, rect.left, rect.right, size.cx);
        SetLength(m_handle.y, rect.top, rect.bottom, size.cy);
    }
    return rect;
}

void CResizeSelManipulator::OnMouseMoveTracking(UINT flags, POINT point) {
    AutoScroll(point);
    m_sceneArea->OnMouseMove(flags, point);

    bool keepRatio = (flags & MK_SHIFT) != 0;
    const RECT bounds = RecalcResizeRect(m_scroller->ScreenToBitmap(point), keepRatio);
    const tStretch horizontal{m_initialBounds.left, m_initialBounds.right, bounds.left, bounds.right};
    tStretch vertical{m_initialBounds.top, m_initialBounds.bottom, bounds.top, bounds.bottom};
    if (keepRatio) vertical.scale = horizontal.scale;

    for (SCMITEM item : m_initialItems) {
        horizontal.Apply(item.rect.left, item.rect.right, item.width);
        vertical.Apply(item.rect.top, item.rect.bottom, item.height);
        const SCMITEM allowed = ClampedToLimits(item);
        m_limited |= allowed.width != item.width || allowed.height != item.height;
        SetItem(item);
    }
    RepaintAll();
}

SCMITEM CResizeSelManipulator::ClampedToLimits(SCMITEM record) const {
    record.width = m_selector->GetSizexLimits().Clamp(record.width);
    record.height = m_selector->GetSizeyLimits().Clamp(record.height);
    return record;
}

void CResizeSelManipulator::OnEndLeftTracking() {
    WithOnePaint([this] {
        if (m_limited) {
            for (const SCMITEM& initial : m_initialItems) SetItem(ClampedToLimits(GetItem(initial.item, SCIF_SIZE)));
        }
        NotifyView();
    });
}

void CResizeSelManipulator::NotifyView() const {
    std::vector<SCMNITEM> items = DescribeItems(m_initialItems);
    for (SCMNITEM& item : items) item.opacity = m_limited ? 1 : 0;
    SendItemsNotification(m_window, SCMN_SCALEITEMS, items);
}

// The records hold the percents too, which whole pixels could not give back.
void CResizeSelManipulator::OnAbortLeftTracking() {
    WithOnePaint([this] {
        for (const SCMITEM& item : m_initialItems) SetItem(item);
    });
}
