// How a sited object finds its container, and through it the services of a document.
#pragma once

#include <platform/Interfaces.h>

inline constexpr IID IID_IOleClientSite = MakeGuid("{00000118-0000-0000-C000-000000000046}");
inline constexpr IID IID_IOleContainer = MakeGuid("{0000011B-0000-0000-C000-000000000046}");

struct IOleContainer : IUnknown {
    static constexpr const IID& kId = IID_IOleContainer;

    virtual HRESULT ParseDisplayName(std::u16string_view name, std::size_t& eaten, TComPtr<IUnknown>& moniker) = 0;
    virtual HRESULT EnumObjects(DWORD flags, TComPtr<IUnknown>& enumerator) = 0;
    virtual HRESULT LockContainer(bool lock) = 0;
};

struct IOleClientSite : IUnknown {
    static constexpr const IID& kId = IID_IOleClientSite;

    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD which, IUnknown** moniker) = 0;
    virtual HRESULT GetContainer(IOleContainer** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(bool show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;
};
