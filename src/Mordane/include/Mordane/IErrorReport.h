#pragma once

#include <platform/Unknown.h>

inline constexpr CLSID CLSID_ErrorReport = MakeGuid("{2F3A1D63-48F4-46F5-9578-919DF7418422}");
inline constexpr IID IID_IErrorReport = MakeGuid("{543634B1-A04A-11D4-B44D-0050DA3D0F7D}");

struct tReportingUser {
    std::string name;
    std::string company;
    std::string email;
};

// The error log of the process. All instances share its entries, which live as long as one of them does.
struct IErrorReport : IUnknown {
    static constexpr const IID& kId = IID_IErrorReport;

    virtual HRESULT Log(LONG type, HRESULT code, LONG line, std::string_view file, std::string_view comment) = 0;
    // Sets what the user has to say about the failure.
    virtual HRESULT LogComment(std::string_view comment) = 0;
    // The comments as lines, newest first. Empties the log.
    virtual HRESULT Report(std::string* report) = 0;
    // The bug report, in ISO 8859-1. Keeps the log.
    virtual HRESULT ReportXML(std::string* report, const std::optional<tReportingUser>& user) = 0;
    virtual HRESULT Empty() = 0;
};
