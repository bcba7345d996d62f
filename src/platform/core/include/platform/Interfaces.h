// The general-purpose interfaces through which components are made, sited and listened to.
#pragma once

#include <platform/Unknown.h>

inline constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");
inline constexpr IID IID_ISupportErrorInfo = MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
inline constexpr IID IID_IObjectSafety = MakeGuid("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");
inline constexpr IID IID_IObjectWithSite = MakeGuid("{FC4801A3-2BA9-11CF-A229-00AA003D7352}");
inline constexpr IID IID_IServiceProvider = MakeGuid("{6D5140C1-7436-11CE-8034-00AA006009FA}");
inline constexpr IID IID_IConnectionPointContainer = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IEnumConnectionPoints = MakeGuid("{B196B285-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IConnectionPoint = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IEnumConnections = MakeGuid("{B196B287-BAB4-101A-B69C-00AA00341D07}");

struct IClassFactory : IUnknown {
    static constexpr const IID& kId = IID_IClassFactory;

    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

struct ISupportErrorInfo : IUnknown {
    static constexpr const IID& kId = IID_ISupportErrorInfo;

    // S_OK when failures of that interface come with error information, else S_FALSE.
    virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;
};

struct IObjectSafety : IUnknown {
    static constexpr const IID& kId = IID_IObjectSafety;
    static constexpr DWORD kUntrustedCaller = 1;
    static constexpr DWORD kUntrustedData = 2;

    virtual HRESULT GetInterfaceSafetyOptions(const IID& iid, DWORD* supported, DWORD* enabled) = 0;
    virtual HRESULT SetInterfaceSafetyOptions(const IID& iid, DWORD mask, DWORD enabled) = 0;
};

struct IObjectWithSite : IUnknown {
    static constexpr const IID& kId = IID_IObjectWithSite;

    virtual HRESULT SetSite(IUnknown* site) = 0;
    virtual HRESULT GetSite(const IID& iid, void** out) = 0;
};

struct IServiceProvider : IUnknown {
    static constexpr const IID& kId = IID_IServiceProvider;

    virtual HRESULT QueryService(const GUID& service, const IID& iid, void** out) = 0;
};

// Interface `I` of a service of a site; null when the site is null or offers none.
template <class I, class Site>
TComPtr<I> FindService(Site* site, const GUID& service) {
    TComPtr<I> found;
    if (const auto provider = Query<IServiceProvider>(site)) provider->QueryService(service, I::kId, found.PutVoid());
    return found;
}

struct IConnectionPoint;
struct IConnectionPointContainer;

struct CONNECTDATA {
    TComPtr<IUnknown> sink;
    DWORD cookie = 0;
};

// Walks a list of items. `Next` fills the slots from the front, clears the rest, and answers S_FALSE unless it filled
// them all; `fetched` may be null.
template <class Item, const IID& Id>
struct TEnumerator : IUnknown {
    static constexpr const IID& kId = Id;

    virtual HRESULT Next(std::span<Item> slots, DWORD* fetched) = 0;
    virtual HRESULT Skip(DWORD count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(TEnumerator** out) = 0;
};

using IEnumConnections = TEnumerator<CONNECTDATA, IID_IEnumConnections>;
using IEnumConnectionPoints = TEnumerator<TComPtr<IConnectionPoint>, IID_IEnumConnectionPoints>;

// Where sinks of one outgoing interface sign on.
struct IConnectionPoint : IUnknown {
    static constexpr const IID& kId = IID_IConnectionPoint;

    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** out) = 0;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr const IID& kId = IID_IConnectionPointContainer;

    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) = 0;
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) = 0;
};
