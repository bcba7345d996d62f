#pragma once

#include <platform/Unknown.h>

inline constexpr CLSID CLSID_HidableDlgManager = MakeGuid("{14789EEC-1906-4B39-B296-AE1E704EED2D}");
inline constexpr IID IID_IHidableDlgManager = MakeGuid("{FFDF4730-4B6E-11D4-B3F3-0050DA3D0F7D}");

// Remembers which dialogs the user does not want to see again. Names ignore case. All managers share the choices, which
// reach the registry when the library shuts down, or before when asked. For the user-interface thread only.
struct IHidableDlgManager : IUnknown {
    static constexpr const IID& kId = IID_IHidableDlgManager;

    virtual void SetDlgState(std::string_view name, bool hidden) = 0;
    // True when the dialog is hidden.
    virtual bool GetDlgState(std::string_view name) const = 0;
    // Writes the choices that have changed now, while someone can still be told that they could not be.
    [[nodiscard]] virtual HRESULT SaveDlgStates() = 0;
};
