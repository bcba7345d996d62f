// A module's way into the error log of the process.
#pragma once

#include <Mordane/Exception.h>
#include <Mordane/IErrorReport.h>

#include <atomic>
#include <mutex>

// Without an error-report component, before `Create` or after `Destroy`, nothing is logged.
class CWmxErrorLog {
public:
    static constexpr DWORD kLogErrors = 1;
    static constexpr DWORD kOfferBugReport = 2;
    static constexpr DWORD kTrace = 4;

    HRESULT Create();
    void Destroy();

    void Log(HRESULT code, unsigned line, std::string_view file, std::string_view text) const;
    std::string Report() const;
    std::string ReportXML(const std::optional<tReportingUser>& user) const;
    void Empty() const;

    TComPtr<IErrorReport> Component() const;

    std::atomic<DWORD> m_Mask = kLogErrors | kOfferBugReport;

private:
    mutable std::mutex m_mutex;
    TComPtr<IErrorReport> m_component;
};

extern CWmxErrorLog g_Log;

// Writes a line whatever the mask says.
void WmxLogHelper(unsigned line, std::string_view file, std::string_view format, const platform::Inserts& inserts = {});

// Writes a line when tracing is switched on.
void WmxTrace(unsigned line, std::string_view file, std::string_view format, const platform::Inserts& inserts = {});

// Writes the exception's message, when it has one, and then the text as it stands.
void WmxLogExHelper(const CWmxException& error, unsigned line, std::string_view file, std::string_view text);

// For a handler that only records where an exception passed: logs it and raises it again.
[[noreturn]] void WmxCatchHelper(const CWmxException& error, unsigned line, std::string_view file,
                                 std::string_view text);

// What follows the last '/', or when there is none the last '\'.
std::string_view _WmxExtractName(std::string_view path);
