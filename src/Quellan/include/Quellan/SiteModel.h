// What we ask of the publishing service's site model, which is installed separately.
#pragma once

#include <platform/Unknown.h>

#include <string>

inline constexpr CLSID CLSID_SiteCnxContainer = MakeGuid("{8960F420-F0F1-444D-9C02-F56D8491605F}");
inline constexpr IID IID_ISiteCnxContainer = MakeGuid("{72DA0042-2CCB-4828-897C-E2E3B41E991B}");
inline constexpr IID IID_ISiteItem = MakeGuid("{106A1AF3-B63A-4BFB-BC9D-0026F72F3585}");
inline constexpr IID IID_ISiteConnection = MakeGuid("{1811B6AE-9E49-4027-B2F8-BF185B8CF59F}");
inline constexpr IID IID_ISiteThema = MakeGuid("{76F163BD-5360-490F-9E67-E1D804BA0D94}");
inline constexpr IID IID_ISiteChannel = MakeGuid("{DBD82567-F940-4E6B-8F61-D0146BFC86B7}");

// What the site model counts for a connection or a channel.
struct tSiteStatistics {
    static constexpr LONG kQuotaApplies = 1;

    DWORD delivered = 0;
    DWORD failed = 0;
    DWORD monthlyDelivered = 0;
    DWORD monthlyFailed = 0;
    DWORD maximumDelivered = 0;
    LONG quotaFlag = 0;
};

// The entry to the model.
struct ISiteCnxContainer : IUnknown {
    static constexpr const IID& kId = IID_ISiteCnxContainer;

    // Says under which registry key the connections are kept.
    virtual HRESULT SetRegistryKey(std::u16string_view path) = 0;
};

struct ISiteItem : IUnknown {
    static constexpr const IID& kId = IID_ISiteItem;

    virtual HRESULT GetName(std::u16string& name) = 0;
};

struct ISiteConnection : ISiteItem {
    static constexpr const IID& kId = IID_ISiteConnection;
    using Extends = ISiteItem;

    virtual HRESULT IsActive(bool& active) = 0;
    virtual HRESULT GetStatistics(tSiteStatistics& statistics) = 0;
};

struct ISiteThema : ISiteItem {
    static constexpr const IID& kId = IID_ISiteThema;
    using Extends = ISiteItem;
};

struct ISiteChannel : ISiteItem {
    static constexpr const IID& kId = IID_ISiteChannel;
    using Extends = ISiteItem;

    virtual HRESULT GetStatistics(tSiteStatistics& statistics) = 0;
};
