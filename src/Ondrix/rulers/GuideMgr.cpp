#include "rulers/GuideMgr.h"

#include "framework/Gfx.h"
#include "rulers/RulerDrawing.h"
#include "rulers/Snap.h"

namespace {

constexpr LONG kGrabDistance = 5;  // client pixels, exclusive

}  // namespace

GuideHandle CGuideMgr::Create(Axis axis, LONG position) {
    const GuideHandle handle{++m_lastId};
    m_guides.emplace(handle, tGuide{axis, position});
    return handle;
}

void CGuideMgr::MoveGuide(GuideHandle guide, LONG position) {
    if (const auto found = m_guides.find(guide); found != m_guides.end()) found->second.position = position;
}

LONG CGuideMgr::GetPos(GuideHandle guide) const {
    const auto found = m_guides.find(guide);
    return found == m_guides.end() ? 0 : found->second.position;
}

bool CGuideMgr::IsGuideVertical(GuideHandle guide) const {
    const auto found = m_guides.find(guide);
    return found != m_guides.end() && found->second.axis == Axis::X;
}

std::optional<LONG> CGuideMgr::Nearest(Axis axis, LONG position) const {
    CSnap snap(position);
    for (const auto& [handle, guide] : m_guides) {
        if (guide.axis == axis) snap.Offer(guide.position);
    }
    return snap.Target();
}

std::optional<POINT> CGuideMgr::ProposePoint(POINT point) const {
    if (!m_visible) return std::nullopt;
    const std::optional<LONG> x = Nearest(Axis::X, point.x);
    const std::optional<LONG> y = Nearest(Axis::Y, point.y);
    if (!x && !y) return std::nullopt;
    return POINT{x.value_or(point.x), y.value_or(point.y)};
}

LONG CGuideMgr::ClientPosition(const tGuide& guide) const {
    return ToClient(*m_scroller, guide.axis, guide.position);
}

GuideHandle CGuideMgr::FindAt(Axis axis, LONG client) const {
    if (!m_visible) return GuideHandle::None;
    for (const auto& [handle, guide] : m_guides) {
        if (guide.axis == axis && Distance(ClientPosition(guide), client) < kGrabDistance) return handle;
    }
    return GuideHandle::None;
}

// A hidden guide leaves a marker at the edge.
void CGuideMgr::Draw(engine::IBitmap& target, platform::Dc& dc) {
    platform::Dc tools = dc;
    tools.pen = m_color;
    for (const auto& [handle, guide] : m_guides) {
        const LONG along = ClientPosition(guide);
        if (m_visible) {
            DrawLineAcross(tools, guide.axis, along, SizeOf(target));
        } else {
            DrawMarker(tools, guide.axis, along, 0, SizeOf(target));
        }
    }
}
