#include <platform/Text.h>
#include <platform/Transfer.h>

#include <curl/curl.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

namespace platform {
namespace {

constexpr long kMostRedirects = 10;
constexpr long kFirstErrorStatus = 400;

// One download. libcurl's callbacks end here, and nothing is thrown through it.
class Transfer {
public:
    Transfer(const TransferOptions& options, const TransferListener& listener)
        : m_options(options), m_listener(listener) {}

    TransferResult Run(const std::string& url) {
        CURLcode code = m_curl ? Configure(url) : CURLE_FAILED_INIT;
        if (code == CURLE_OK) code = curl_easy_perform(m_curl.get());
        if (m_exception) std::rethrow_exception(m_exception);

        TransferResult result;
        result.httpStatus = static_cast<int>(ResponseCode());
        if (code == CURLE_OK) {
            result.status = Announce() ? TransferStatus::Complete : m_stopped.value_or(TransferStatus::Cancelled);
        } else if (m_stopped) {
            result.status = *m_stopped;
        } else if (code == CURLE_HTTP_RETURNED_ERROR) {
            result.status = TransferStatus::HttpError;
        }
        if (result.status == TransferStatus::TooLarge) {
            result.errorText = "The content is too large";
        } else if (code != CURLE_OK) {
            result.errorText = m_errorText.front() ? m_errorText.data() : curl_easy_strerror(code);
        }
        return result;
    }

private:
    CURLcode Configure(const std::string& url) {
        CURLcode code = CURLE_OK;
        const auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(m_curl.get(), option, value);
        };
        const long timeout = m_options.timeout.count();
        set(CURLOPT_ERRORBUFFER, m_errorText.data());
        // Authors write blanks in the names of their pictures, and libcurl refuses them.
        set(CURLOPT_URL, ReplaceAll(Trim(url), " ", "%20").c_str());
        set(CURLOPT_PROTOCOLS_STR, m_options.schemes.c_str());
        set(CURLOPT_REDIR_PROTOCOLS_STR, m_options.schemes.c_str());
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMostRedirects);
        set(CURLOPT_FAILONERROR, 1L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_NOPROXY, m_options.useProxy ? NoProxyHosts().c_str() : "*");
        if (!m_options.userAgent.empty()) set(CURLOPT_USERAGENT, m_options.userAgent.c_str());
        set(CURLOPT_CONNECTTIMEOUT, timeout);
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, timeout);
        set(CURLOPT_WRITEFUNCTION, &OnWrite);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_XFERINFOFUNCTION, &OnTick);
        set(CURLOPT_XFERINFODATA, this);
        set(CURLOPT_NOPROGRESS, 0L);
        return code;
    }

    static std::string NoProxyHosts() {
        const char* chosen = std::getenv("no_proxy");
        if (!chosen) chosen = std::getenv("NO_PROXY");
        if (chosen && std::string_view(chosen) == "*") return chosen;
        return std::string("localhost,127.0.0.1,::1,") + (chosen ? chosen : "");
    }

    long ResponseCode() const {
        long status = 0;
        if (m_curl) curl_easy_getinfo(m_curl.get(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    bool Stop(TransferStatus why) {
        m_stopped = why;
        return false;
    }

    bool Announce() {
        if (std::exchange(m_announced, true)) return true;
        // libcurl lets some refusals through while it negotiates authentication.
        if (ResponseCode() >= kFirstErrorStatus) return Stop(TransferStatus::HttpError);
        curl_off_t announced = -1;
        curl_easy_getinfo(m_curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const auto length = announced < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(announced));
        if (length > m_options.maxBytes) return Stop(TransferStatus::TooLarge);
        return !m_listener.onResponse || m_listener.onResponse(length);
    }

    bool Receive(ByteSpan data) {
        if (!Announce()) return false;
        m_received += data.size();
        if (m_received > m_options.maxBytes) return Stop(TransferStatus::TooLarge);
        return data.empty() || !m_listener.onData || m_listener.onData(data);
    }

    template <class Step>
    bool Continue(Step step) noexcept {
        try {
            if (step()) return true;
        } catch (...) {
            m_exception = std::current_exception();
        }
        return Stop(m_stopped.value_or(TransferStatus::Cancelled));
    }

    static std::size_t OnWrite(char* data, std::size_t, std::size_t size, void* context) {
        auto& self = *static_cast<Transfer*>(context);
        return self.Continue([&] { return self.Receive(AsBytes({data, size})); }) ? size : CURL_WRITEFUNC_ERROR;
    }

    static int OnTick(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& self = *static_cast<Transfer*>(context);
        return self.Continue([&] { return !self.m_listener.keepGoing || self.m_listener.keepGoing(); }) ? 0 : 1;
    }

    const TransferOptions& m_options;
    const TransferListener& m_listener;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};
    bool m_announced = false;
    std::uint64_t m_received = 0;
    std::optional<TransferStatus> m_stopped;
    std::exception_ptr m_exception;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_curl{curl_easy_init(), curl_easy_cleanup};
};

CURLcode StartLibrary() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    return started;
}

}  // namespace

void PrepareTransfers() {
    StartLibrary();  // a failure is reported by each download
}

TransferResult Download(const std::string& url, const TransferOptions& options, const TransferListener& listener) {
    const CURLcode started = StartLibrary();
    if (started != CURLE_OK) return {TransferStatus::Failed, 0, curl_easy_strerror(started)};
    return Transfer(options, listener).Run(url);
}

}  // namespace platform
