#include <platform/Text.h>
#include <platform/Transfer.h>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMostRedirects = 10;
constexpr long kFirstFinalStatus = 200;
constexpr long kFirstRedirectStatus = 300;
constexpr long kFirstErrorStatus = 400;
constexpr long kNoContent = 204;
constexpr long kNotModified = 304;

std::mutex g_floorMutex;
ProgressFloor g_floor;

ProgressFloor CurrentFloor() {
    const std::scoped_lock lock(g_floorMutex);
    return g_floor;
}

// Where a connection's TLS context keeps the transfer that it belongs to.
int TransferIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool IsBlank(std::string_view line) {
    return line == "\r\n" || line == "\n";
}

// One download. libcurl's callbacks end here, and nothing is thrown through it.
class Transfer {
public:
    Transfer(const TransferOptions& options, const TransferListener& listener)
        : m_options(options), m_listener(listener) {}

    TransferResult Run(const std::string& url) {
        CURLcode code = m_curl ? Configure(url) : CURLE_FAILED_INIT;
        if (code == CURLE_OK) code = curl_easy_perform(m_curl.get());
        if (m_exception) std::rethrow_exception(m_exception);

        if (code == CURLE_OK && Announce() && EndedWithTheConnection() && !m_closeNotified) {
            Stop(TransferStatus::Failed, "The connection ended without the server's close_notify");
        }

        TransferResult result;
        result.httpStatus = static_cast<int>(ResponseCode());
        if (m_stopped) {
            result.status = *m_stopped;
        } else if (code == CURLE_OK) {
            result.status = TransferStatus::Complete;
        } else if (code == CURLE_HTTP_RETURNED_ERROR) {
            result.status = TransferStatus::HttpError;
        }
        if (m_stopText) {
            result.errorText = m_stopText;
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
        set(CURLOPT_HEADERFUNCTION, &OnHeader);
        set(CURLOPT_HEADERDATA, this);
        set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        set(CURLOPT_SSL_CTX_FUNCTION, &OnTlsContext);
        set(CURLOPT_SSL_CTX_DATA, this);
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

    bool Stop(TransferStatus why, const char* text = nullptr) {
        m_stopped = why;
        if (text) m_stopText = text;
        return false;
    }

    bool Announce() {
        if (std::exchange(m_announced, true)) return true;
        // libcurl lets some refusals through while it negotiates authentication.
        if (ResponseCode() >= kFirstErrorStatus) return Stop(TransferStatus::HttpError);
        curl_off_t announced = -1;
        curl_easy_getinfo(m_curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const auto length = announced < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(announced));
        if (length > m_options.maxBytes) return Stop(TransferStatus::TooLarge, "The content is too large");
        return !m_listener.onResponse || m_listener.onResponse(length) || Stop(TransferStatus::Cancelled);
    }

    // The final response is announced when its headers end; an interim one and a redirect that is followed are not.
    bool Header(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            m_response = {.started = true};
            m_closeNotified = false;
        } else if (StartsWithNoCase(line, "location:")) {
            m_response.moves = true;
            m_response.toPlainHttp = StartsWithNoCase(Trim(line.substr(line.find(':') + 1)), "http:");
        } else if (StartsWithNoCase(line, "transfer-encoding:") && ToLower(line).find("chunked") != line.npos) {
            m_response.chunked = true;
        }
        if (!m_response.started || !IsBlank(line)) return true;
        const long status = ResponseCode();
        const bool followed = m_response.moves && status >= kFirstRedirectStatus && status < kFirstErrorStatus;
        if (followed && m_response.toPlainHttp && !m_options.followsHttpsToHttp && OverTls()) {
            return Stop(TransferStatus::Failed, "A redirect leads from https to plain http");
        }
        return status < kFirstFinalStatus || followed || Announce();
    }

    bool OverTls() const {
        const char* scheme = nullptr;
        curl_easy_getinfo(m_curl.get(), CURLINFO_SCHEME, &scheme);
        return scheme && EqualsNoCase(scheme, "https");
    }

    // A body with neither a length nor chunks ends when the server closes the connection, and over TLS only its
    // close_notify tells that from a connection that was cut.
    bool EndedWithTheConnection() const {
        long version = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(m_curl.get(), CURLINFO_HTTP_VERSION, &version);
        curl_easy_getinfo(m_curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const long status = ResponseCode();
        const bool http1 = version == CURL_HTTP_VERSION_1_0 || version == CURL_HTTP_VERSION_1_1;
        return OverTls() && http1 && length < 0 && !m_response.chunked && status != kNoContent &&
               status != kNotModified;
    }

    bool Tick() {
        if (!AboveFloor()) return Stop(TransferStatus::Failed, "The server sends too slowly");
        return !m_listener.keepGoing || m_listener.keepGoing();
    }

    // Each span is measured on its own, so that neither a little now and then nor a great deal at first holds a
    // transfer for longer than the floor allows.
    bool AboveFloor() {
        const Clock::time_point now = Clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_spanStart);
        if (elapsed < m_floor.span) return true;
        const std::uint64_t brought = m_received - m_receivedBefore;
        if (brought * 1000 < m_floor.bytesPerSecond * static_cast<std::uint64_t>(elapsed.count())) return false;
        m_spanStart = now;
        m_receivedBefore = m_received;
        return true;
    }

    bool Receive(ByteSpan data) {
        if (!Announce()) return false;
        m_received += data.size();
        if (m_received > m_options.maxBytes) return Stop(TransferStatus::TooLarge, "The content is too large");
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

    static std::size_t OnHeader(char* data, std::size_t, std::size_t size, void* context) {
        auto& self = *static_cast<Transfer*>(context);
        return self.Continue([&] { return self.Header({data, size}); }) ? size : 0;
    }

    static int OnTick(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& self = *static_cast<Transfer*>(context);
        return self.Continue([&] { return self.Tick(); }) ? 0 : 1;
    }

    static CURLcode OnTlsContext(CURL*, void* context, void* self) {
        SSL_CTX_set_ex_data(static_cast<SSL_CTX*>(context), TransferIndex(), self);
        SSL_CTX_set_info_callback(static_cast<SSL_CTX*>(context), &OnTlsEvent);
        return CURLE_OK;
    }

    static void OnTlsEvent(const SSL* ssl, int where, int alert) {
        if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (alert & 0xFF) != SSL_AD_CLOSE_NOTIFY) return;
        auto* self = static_cast<Transfer*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), TransferIndex()));
        if (self) self->m_closeNotified = true;
    }

    struct Response {
        bool started = false;
        bool moves = false;  // it names a location
        bool toPlainHttp = false;
        bool chunked = false;
    };

    const TransferOptions& m_options;
    const TransferListener& m_listener;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};
    const ProgressFloor m_floor = CurrentFloor();
    Clock::time_point m_spanStart = Clock::now();
    std::uint64_t m_receivedBefore = 0;  // by the start of the span
    Response m_response;
    bool m_closeNotified = false;
    bool m_announced = false;
    std::uint64_t m_received = 0;
    std::optional<TransferStatus> m_stopped;
    const char* m_stopText = nullptr;
    std::exception_ptr m_exception;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_curl{curl_easy_init(), curl_easy_cleanup};
};

CURLcode StartLibrary() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    return started;
}

}  // namespace

ProgressFloor SetProgressFloor(const ProgressFloor& floor) {
    const std::scoped_lock lock(g_floorMutex);
    return std::exchange(g_floor, floor);
}

void PrepareTransfers() {
    StartLibrary();  // a failure is reported by each download
}

TransferResult Download(const std::string& url, const TransferOptions& options, const TransferListener& listener) {
    const CURLcode started = StartLibrary();
    if (started != CURLE_OK) return {TransferStatus::Failed, 0, curl_easy_strerror(started)};
    return Transfer(options, listener).Run(url);
}

}  // namespace platform
