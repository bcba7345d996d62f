#include "manipulators/Manipulator.h"

#include "scene/Notifications.h"

namespace {

LONG Overshoot(LONG position, LONG start, LONG end) {
    return position - std::clamp(position, start, end);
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
    std::vector<SCMITEM> records;
    ItemHandle item = ItemHandle::None;
    while ((item = m_selector->GetNextItemSelected(item)) != ItemHandle::None) records.push_back(GetItem(item, mask));
    return records;
}

std::vector<SCMNITEM> CManipulator::DescribeItems(std::span<const SCMITEM> items) const {
    std::vector<SCMNITEM> records;
    for (const SCMITEM& record : items) {
        if (Exists(record.item)) records.push_back(m_selector->DescribeItem(record.item));
    }
    return records;
}

SCMNCLICK CManipulator::DescribeClick(UINT code, MouseButton button, POINT point) const {
    const UINT flags = platform::GetModifierFlags() | static_cast<UINT>(button);
    return {{m_window, 0, code}, flags, point, m_scroller->ScreenToBitmap(point)};
}

void CManipulator::NotifyItemClick(UINT code, MouseButton button, POINT point, ItemHandle item) const {
    if (Exists(item)) SendNotification(SCMNCLICKITEM{DescribeClick(code, button, point), GetItem(item, SCIF_ALL)});
}
