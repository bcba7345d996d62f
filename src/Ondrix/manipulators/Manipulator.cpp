#include "manipulators/Manipulator.h"

#include "scene/Notifications.h"

namespace {

LONG Overshoot(LONG position, LONG start, LONG end) {
    return position - std::clamp(position, start, end);
}

// What `read` makes of each selected item, in the selector's order.
template <class Read>
auto ReadSelection(const ISceneSelector& selector, Read read) {
    std::vector<decltype(read(ItemHandle::None))> records;
    ItemHandle item = ItemHandle::None;
    while ((item = selector.GetNextItemSelected(item)) != ItemHandle::None) records.push_back(read(item));
    return records;
}

}  // namespace

void CManipulator::OnSiteChanged() {
    m_window = SiteAs<ISceneWindow>().GetWindow();
    m_scroller = &Service<ISceneScroller>();
    m_selector = &Service<ISceneSelector>();
    m_rulers = &Service<ISceneRuller>();
    m_guides = &Service<IGuideMgr>();
    m_modes = &Service<IModeManager>();
    m_sceneArea = &Service<IManipulator>(Service<IServiceProvider>(IID_IManipulatorMgr), SID_SSceneAreaManipulator);
}

bool CManipulator::AutoScroll(POINT point) {
    const RECT client = platform::GetClientRect(m_window);
    const POINT outside{Overshoot(point.x, client.left, client.right), Overshoot(point.y, client.top, client.bottom)};
    return ScrollBy(m_scroller->ScreenToBitmap(outside) - m_scroller->ScreenToBitmap(POINT{}));
}

bool CManipulator::ScrollBy(POINT sceneDelta) {
    return m_scroller->Scroll(sceneDelta.x, sceneDelta.y);
}

bool CManipulator::ShowCursor(platform::Cursor cursor) const {
    platform::SetCursor(m_window, cursor);
    return true;
}

void CManipulator::RepaintFrame() const {
    m_redraw.Notify();
    platform::SendMessage(m_window, WM_NCPAINT);
}

void CManipulator::RepaintAll() const {
    Repaint();
    RepaintFrame();
}

void CManipulator::WithOnePaint(const std::function<void()>& work) const {
    // No scope guard: the release paints, which may throw.
    const auto allowRedraw = [this](bool allow) { platform::SendMessage(m_window, SCM_SETREDRAW, allow); };
    allowRedraw(false);
    try {
        work();
    } catch (...) {
        allowRedraw(true);
        throw;
    }
    allowRedraw(true);
}

SCMITEM CManipulator::GetItem(ItemHandle item, UINT mask) const {
    SCMITEM record{.item = item, .mask = mask};
    if (const auto found = m_selector->GetItem(item)) found->GetItem(record);
    return record;
}

void CManipulator::SetItem(const SCMITEM& record) const {
    if (const auto found = m_selector->GetItem(record.item)) found->SetItem(record, true);
}

std::vector<SCMITEM> CManipulator::GetSelectedItems(UINT mask) const {
    return ReadSelection(*m_selector, [&](ItemHandle item) { return GetItem(item, mask); });
}

std::vector<SCMNITEM> CManipulator::DescribeSelection() const {
    return ReadSelection(*m_selector, [this](ItemHandle item) { return m_selector->DescribeItem(item); });
}

SCMNCLICK CManipulator::DescribeClick(UINT code, MouseButton button, POINT point) const {
    const UINT flags = platform::GetModifierFlags() | static_cast<UINT>(button);
    return {{m_window, 0, code}, flags, point, m_scroller->ScreenToBitmap(point)};
}

void CManipulator::NotifyItemClick(UINT code, MouseButton button, POINT point, ItemHandle item) const {
    SendNotification(SCMNCLICKITEM{DescribeClick(code, button, point), GetItem(item, SCIF_ALL)});
}
