#include <Mordane/ErrorLog.h>
#include <platform/Components.h>

namespace {

constexpr LONG kEntryType = 1;

}  // namespace

CWmxErrorLog g_Log;

HRESULT CWmxErrorLog::Create() {
    TComPtr<IErrorReport> component;
    if (const HRESULT result = platform::CoCreateInstance(CLSID_ErrorReport, component); Failed(result)) return result;
    const std::scoped_lock lock(m_mutex);
    m_component = std::move(component);
    return S_OK;
}

void CWmxErrorLog::Destroy() {
    const std::scoped_lock lock(m_mutex);
    m_component.Reset();
}

void CWmxErrorLog::Log(HRESULT code, unsigned line, std::string_view file, std::string_view text) const {
    if (const auto component = Component()) component->Log(kEntryType, code, static_cast<LONG>(line), file, text);
}

std::string CWmxErrorLog::Report() const {
    std::string report = "No Report available";
    if (const auto component = Component()) component->Report(&report);
    return report;
}

std::string CWmxErrorLog::ReportXML(const std::optional<tReportingUser>& user) const {
    std::string report;
    if (const auto component = Component()) component->ReportXML(&report, user);
    return report;
}

void CWmxErrorLog::Empty() const {
    if (const auto component = Component()) component->Empty();
}

TComPtr<IErrorReport> CWmxErrorLog::Component() const {
    const std::scoped_lock lock(m_mutex);
    return m_component;
}

void WmxLogHelper(unsigned line, std::string_view file, std::string_view format, const platform::Inserts& inserts) {
    g_Log.Log(S_OK, line, file, platform::FormatMessage(format, inserts));
}

void WmxTrace(unsigned line, std::string_view file, std::string_view format, const platform::Inserts& inserts) {
    if (g_Log.m_Mask & CWmxErrorLog::kTrace) WmxLogHelper(line, file, format, inserts);
}

void WmxLogExHelper(const CWmxException& error, unsigned line, std::string_view file, std::string_view text) {
    if (error.Message()) g_Log.Log(error.Code(), line, file, error.what());
    g_Log.Log(S_OK, line, file, text);
}

void WmxCatchHelper(const CWmxException& error, unsigned line, std::string_view file, std::string_view text) {
    WmxLogExHelper(error, line, file, text);
    throw error;
}

std::string_view _WmxExtractName(std::string_view path) {
    const auto slash = path.rfind('/');
    return path.substr((slash != std::string_view::npos ? slash : path.rfind('\\')) + 1);
}
