#pragma once

#include <platform/Unknown.h>

inline constexpr CLSID CLSID_Probe = MakeGuid("{00000000-0000-0000-0000-0000000000C1}");
inline constexpr IID IID_IProbe = MakeGuid("{00000000-0000-0000-0000-0000000000A1}");
inline constexpr HRESULT kSharedCode = MakeResult(0xC0000200);

struct IProbe : IUnknown {
    static constexpr const IID& kId = IID_IProbe;

    virtual void Log(std::string_view text) = 0;
    virtual void Throw(HRESULT code) = 0;
    virtual HRESULT Fail(HRESULT code) = 0;
};
