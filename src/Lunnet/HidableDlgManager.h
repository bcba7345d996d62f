#pragma once

#include <Lunnet/IHidableDlgManager.h>
#include <Mordane/ComBase.h>

// A way to the choices, which belong to the process and not to any one manager.
class CHidableDlgManager final : public TImplements<CComBase, IHidableDlgManager> {
public:
    void SetDlgState(std::string_view name, bool hidden) override;
    bool GetDlgState(std::string_view name) const override;
    HRESULT SaveDlgStates() override;

    // Reads the registry, unless that has been done since the last `DeleteStatus`.
    static void LoadStatus();
    // Writes it if a choice has changed. Raises, and then tries again the next time.
    static void SaveStatus();
    // Saves and forgets the choices; they are forgotten even if saving raises.
    static void DeleteStatus();
};
