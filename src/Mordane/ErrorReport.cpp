#include <Mordane/ComFactory.h>
#include <Mordane/Exception.h>
#include <Mordane/IErrorReport.h>

#include <mutex>
#include <utility>

#include "BugReport.h"

namespace {

// What all instances share. It goes with the last of them.
struct SharedLog {
    std::mutex mutex;
    tErrorLog log;

    static std::shared_ptr<SharedLog> Acquire() {
        static std::mutex acquiring;
        static std::weak_ptr<SharedLog> current;
        const std::scoped_lock lock(acquiring);
        auto shared = current.lock();
        if (!shared) current = shared = std::make_shared<SharedLog>();
        return shared;
    }
};

// A run of equal comments makes one line.
std::string PlainReport(const tErrorLog& log) {
    std::string report;
    std::string_view previous;
    for (auto entry = log.entries.rbegin(); entry != log.entries.rend(); ++entry) {
        if (!entry->comment.empty() && entry->comment != previous) report += entry->comment + '\n';
        previous = entry->comment;
    }
    return report;
}

class CErrorReport final : public TImplements<CComBase, IErrorReport> {
public:
    HRESULT Log(LONG type, HRESULT code, LONG line, std::string_view file, std::string_view comment) override {
        return WithLog([&](tErrorLog& log) {
            log.entries.push_back({type, code, line, std::string(file), std::string(comment)});
        });
    }

    HRESULT LogComment(std::string_view comment) override {
        return WithLog([&](tErrorLog& log) { log.userComment = comment; });
    }

    HRESULT Report(std::string* report) override {
        if (!report) return E_POINTER;
        return WithLog([&](tErrorLog& log) {
            *report = PlainReport(log);
            log = {};
        });
    }

    HRESULT ReportXML(std::string* report, const std::optional<tReportingUser>& user) override {
        if (!report) return E_POINTER;
        return WithLog([&](const tErrorLog& log) { *report = WriteBugReport(log, user); });
    }

    HRESULT Empty() override {
        return WithLog([](tErrorLog& log) { log = {}; });
    }

private:
    template <class Body>
    HRESULT WithLog(Body body) {
        const std::scoped_lock lock(m_shared->mutex);
        return Guarded(IID_IErrorReport, [&] { body(m_shared->log); });
    }

    std::shared_ptr<SharedLog> m_shared = SharedLog::Acquire();
};

CComFactory g_factory(CLSID_ErrorReport, CComFactory::Create<CErrorReport>, "vellastrom.ErrorReport",
                      "vellastrom.ErrorReport.1", "corvath error reporting component");

}  // namespace
