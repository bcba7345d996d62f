#pragma once

#include <optional>

#include "framework/SceneObjectBase.h"
#include "manipulators/ManipulatorInterfaces.h"
#include "scene/Sinks.h"

// Keeps the editing mode that the host has chosen, and the temporary one that lasts while its key is held.
class CModeManager final : public TImplements<CSceneObjectBase, IModeManager> {
public:
    CModeManager() { EnableConnectionPoints(); }

    // Ignored during a gesture.
    void SetPermanentMode(eSceneMode mode);
    // For when the release of a key may have gone to another window.
    void ResetEphemereMode();
    // Follows the keys that are held, unless a gesture is running. Answers whether the mode changed.
    bool UpdateEphemereMode();

    eSceneMode GetMode() const override { return m_ephemereMode.value_or(m_permanentMode); }
    bool Lock() override { return !std::exchange(m_locked, true); }
    void Unlock() override;
    bool OnKeyDown(UINT key) override;
    bool OnKeyUp(UINT key) override;

private:
    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override { m_modeChange.Close(AsUnknown()); }

    bool Offers(eSceneMode ephemereMode) const;
    bool SetEphemereMode(std::optional<eSceneMode> mode);

    HWND m_window = HWND::None;
    eSceneMode m_permanentMode = eSceneMode::Move;
    std::optional<eSceneMode> m_ephemereMode;
    bool m_locked = false;
    TEventPoint<IModeChangeSink, &IModeChangeSink::NotifyModeChange> m_modeChange{*this};
};
