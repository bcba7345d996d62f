#include "manipulators/ManipulatorMgr.h"

#include "manipulators/items/MoveSelManipulator.h"
#include "manipulators/items/OpacityManipulator.h"
#include "manipulators/items/ResizeSelManipulator.h"
#include "manipulators/items/RolloverManipulator.h"
#include "manipulators/items/SceneAreaManipulator.h"
#include "manipulators/items/ZOrderManipulator.h"
#include "manipulators/view/GuideManipulator.h"
#include "manipulators/view/HandManipulator.h"
#include "manipulators/view/RullerManipulator.h"
#include "manipulators/view/ZoomManipulator.h"

namespace {

constexpr unsigned In(eSceneMode mode) {
    return 1U << static_cast<unsigned>(mode);
}

constexpr unsigned kNotInClientArea = 0;
constexpr unsigned kEditing = In(eSceneMode::Move) | In(eSceneMode::Resize);
constexpr unsigned kZooming = In(eSceneMode::ZoomIn) | In(eSceneMode::ZoomOut);

}  // namespace

CManipulatorMgr::CManipulatorMgr()
    : m_slots{
          {MakeObject<CRullerManipulator>(), kNotInClientArea},
          {MakeObject<CZOrderManipulator>(), kEditing},
          {MakeObject<COpacityManipulator>(), kEditing},
          {MakeObject<CResizeSelManipulator>(), In(eSceneMode::Resize)},
          {MakeObject<CGuideManipulator>(), kEditing, &SID_SGuideManipulator},
          {MakeObject<CMoveSelManipulator>(), kEditing},
          {MakeObject<CHandManipulator>(), In(eSceneMode::Scroll)},
          {MakeObject<CRolloverManipulator>(), In(eSceneMode::Rollover)},
          {MakeObject<CZoomManipulator>(), kZooming},
          {MakeObject<CSceneAreaManipulator>(), kEditing, &SID_SSceneAreaManipulator},
      },
      m_mode(In(eSceneMode::Move)) {
    EnableConnectionPoints();
}

void CManipulatorMgr::OnSiteChanged() {
    for (const tSlot& slot : m_slots) Check(slot.manipulator->SetSite(Site()));
    Connect<IModeChangeSink>(Service<IModeManager>());
}

void CManipulatorMgr::OnSiteRemoving() noexcept {
    m_redraw.Close(AsUnknown());
    for (const tSlot& slot : m_slots) slot.manipulator->SetSite(nullptr);
}

HRESULT CManipulatorMgr::QueryService(const GUID& service, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const tSlot& slot : m_slots) {
        if (slot.service && *slot.service == service) return slot.manipulator->QueryInterface(iid, out);
    }
    return E_NOINTERFACE;
}

// A value that is no mode leaves the tools as they are.
void CManipulatorMgr::NotifyModeChange(eSceneMode mode) {
    if (mode >= eSceneMode::Move && mode <= eSceneMode::ZoomOut) m_mode = In(mode);
    m_redraw.Notify();
}

void CManipulatorMgr::OnMouseMove(UINT flags, POINT point) {
    for (const tSlot& slot : m_slots) {
        if (IsEnabled(slot)) slot.manipulator->OnMouseMove(flags, point);
    }
}

void CManipulatorMgr::Offer(MouseHandler handler, UINT flags, POINT point) {
    for (const tSlot& slot : m_slots) {
        if (IsEnabled(slot) && (*slot.manipulator.*handler)(flags, point)) return;
    }
}

void CManipulatorMgr::OnTimer(UINT id) {
    for (const tSlot& slot : m_slots) slot.manipulator->OnTimer(id);
}

// The tool that is asked first is drawn on top.
void CManipulatorMgr::Draw(engine::IBitmap& target, platform::Dc& dc) {
    for (auto slot = m_slots.rbegin(); slot != m_slots.rend(); ++slot) {
        if (!IsEnabled(*slot)) continue;
        if (const auto drawing = Query<ISceneRedraw>(slot->manipulator)) drawing->Draw(target, dc);
    }
}
