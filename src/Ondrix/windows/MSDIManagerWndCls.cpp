#include "windows/MSDIManagerWndCls.h"

#include <Mordane/ErrorLog.h>
#include <Ondrix/FrameListMessages.h>
#include <helpers/RegistryManager.h>
#include <platform/Desktop.h>

namespace {

constexpr RECT kCascadeStart{40, 40, 1000, 780};
constexpr POINT kCascadeStep{20, 20};

// What was not saved keeps its default.
RECT ReadSavedPlacement() {
    RECT placement = kCascadeStart;
    try {
        CRegistryManager registry;
        registry.Create(false, HKEY_CURRENT_USER, kApplicationKey);
        for (const auto& [name, edge] : kPlacementValues) {
            DWORD value = 0;
            if (Succeeded(registry.GetKeyAndValue(kPlacementKey, name, value))) {
                placement.*edge = static_cast<std::int32_t>(value);
            }
        }
    } catch (const CWmxException&) {
        g_Log.Empty();
    }
    return placement;
}

RECT InsideWorkAreaOrRestarted(const RECT& placement) {
    const bool inside =
        !placement.IsEmpty() && IntersectRect(placement, platform::GetDesktop().WorkArea()) == placement;
    return inside ? placement : kCascadeStart;
}

}  // namespace

const tMessageMap& CMSDIManagerWndCls::GetMessageMap() const {
    using Self = CMSDIManagerWndCls;
    static constexpr tMessageMapEntry kEntries[] = {
        On<&Self::OnNcCreate>(WM_NCCREATE),
        On<&Self::OnNcDestroy>(WM_NCDESTROY),
        On<&Self::OnMsdiCreate>(MSDIM_CREATE),
        On<&Self::OnMsdiDestroy>(MSDIM_DESTROY),
        On<&Self::OnMsdiGetFrameCount>(MSDIM_GETFRAMECOUNT),
        On<&Self::OnMsdiGetFirstFrame>(MSDIM_GETFIRSTFRAME),
        On<&Self::OnMsdiGetNextFrame>(MSDIM_GETNEXTFRAME),
    };
    static constexpr tMessageMap kMap{&CWinProc::s_MessageMap, kEntries};
    return kMap;
}

bool CMSDIManagerWndCls::OnNcCreate() {
    m_cascade = InsideWorkAreaOrRestarted(ReadSavedPlacement());
    return true;
}

void CMSDIManagerWndCls::OnNcDestroy() {
    while (!m_frames.empty()) OnMsdiDestroy(m_frames.front());
}

HWND CMSDIManagerWndCls::OnMsdiCreate(Unused, const CREATESTRUCT* frame) {
    if (!frame) return HWND::None;
    CREATESTRUCT placed = *frame;
    placed.bounds = m_cascade;
    const HWND created = platform::CreateWindow(placed);
    if (created == HWND::None) return created;
    m_cascade = InsideWorkAreaOrRestarted(OffsetRect(m_cascade, kCascadeStep));
    m_frames.push_front(created);
    return created;
}

bool CMSDIManagerWndCls::OnMsdiDestroy(HWND frame) {
    const bool destroyed = platform::DestroyWindow(frame);
    m_frames.remove(frame);
    return destroyed;
}

std::size_t CMSDIManagerWndCls::OnMsdiGetFrameCount() {
    return m_frames.size();
}

HWND CMSDIManagerWndCls::OnMsdiGetFirstFrame() {
    return m_frames.empty() ? HWND::None : m_frames.front();
}

HWND CMSDIManagerWndCls::OnMsdiGetNextFrame(HWND frame) {
    if (frame == HWND::None) return OnMsdiGetFirstFrame();
    auto found = std::ranges::find(m_frames, frame);
    return found == m_frames.end() || ++found == m_frames.end() ? HWND::None : *found;
}
