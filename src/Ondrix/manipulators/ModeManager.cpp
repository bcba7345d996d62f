#include "manipulators/ModeManager.h"

#include <platform/Window.h>

#include "scene/SceneInterfaces.h"

namespace {

struct tModeKey {
    UINT key;
    eSceneMode mode;
};

// Of several keys held, the first counts.
constexpr tModeKey kModeKeys[] = {
    {VK_SPACE, eSceneMode::Scroll},
    {'H', eSceneMode::Rollover},
    {VK_CONTROL, eSceneMode::ZoomOut},
};

std::optional<eSceneMode> ModeOf(UINT key) {
    const auto found = std::ranges::find(kModeKeys, key, &tModeKey::key);
    return found == std::end(kModeKeys) ? std::nullopt : std::optional(found->mode);
}

}  // namespace

void CModeManager::OnSiteChanged() {
    m_window = SiteAs<ISceneWindow>().GetWindow();
}

// The new mode takes over from a temporary one too, so that GetMode names the tools that are enabled.
void CModeManager::SetPermanentMode(eSceneMode mode) {
    if (m_locked) return;
    m_permanentMode = mode;
    ResetEphemereMode();
}

void CModeManager::ResetEphemereMode() {
    m_ephemereMode.reset();
    m_modeChange.Notify(m_permanentMode);
}

bool CModeManager::Offers(eSceneMode ephemereMode) const {
    return ephemereMode != eSceneMode::ZoomOut || m_permanentMode == eSceneMode::ZoomIn;
}

bool CModeManager::SetEphemereMode(std::optional<eSceneMode> mode) {
    if (std::exchange(m_ephemereMode, mode) == mode) return false;
    m_modeChange.Notify(GetMode());
    return true;
}

bool CModeManager::OnKeyDown(UINT key) {
    const std::optional<eSceneMode> mode = ModeOf(key);
    return !m_locked && mode && Offers(*mode) && SetEphemereMode(mode);
}

bool CModeManager::OnKeyUp(UINT key) {
    return !m_locked && ModeOf(key) == m_ephemereMode && SetEphemereMode(std::nullopt);
}

bool CModeManager::UpdateEphemereMode() {
    if (m_locked) return false;
    for (const auto& [key, mode] : kModeKeys) {
        if (platform::IsKeyDown(key) && Offers(mode)) return SetEphemereMode(mode);
    }
    return SetEphemereMode(std::nullopt);
}

void CModeManager::Unlock() {
    m_locked = false;
    // The gesture has done its last painting in the old mode.
    if (UpdateEphemereMode()) platform::InvalidateWindow(m_window);
}
