#include <platform/Text.h>
#include <platform/Transfer.h>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostRedirects = 10;
constexpr int kSwitchingProtocols = 101;
constexpr int kFirstFinalStatus = 200;
constexpr int kFirstRedirectStatus = 300;
constexpr int kFirstErrorStatus = 400;
constexpr int kNoContent = 204;
// What a redirect may say besides its location; reading it lets the connection be kept for the next request.
constexpr std::uint64_t kMostRedirectBody = 64 << 10;

std::mutex g_floorMutex;
ProgressFloor g_floor;

ProgressFloor CurrentFloor() {
    const std::scoped_lock lock(g_floorMutex);
    return g_floor;
}

// Where a connection's TLS context keeps the handle that it belongs to.
int HandleIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool IsBlank(std::string_view line) {
    return line == "\r\n" || line == "\n";
}

// The status of a status line ("HTTP/1.1 200 OK", "HTTP/2 200"), or 0. libcurl lets blanks stand before the digits.
int StatusOf(std::string_view line) {
    int status = 0;
    const std::size_t digitsStart = line.find_first_not_of(" \t", line.find(' '));
    if (digitsStart == line.npos) return 0;
    const std::string_view digits = line.substr(digitsStart, 3);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), status);
    return error == std::errc() && end == digits.data() + digits.size() ? status : 0;
}

class Transfer;

// A libcurl handle and the download that uses it now. Between downloads it keeps its connections, its TLS sessions and
// the names that it looked up, so that the next download from the same server needs no new connection; every option
// of the last one is reset. A connection stays with the handle that made it, and its TLS context knows that handle,
// since the transfer that made the connection may be gone by the time that the connection is used again.
struct Handle {
    Transfer* current = nullptr;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl{curl_easy_init(), curl_easy_cleanup};
};

// The idle handles. Downloads run on several threads, and each takes one to itself.
class Handles {
public:
    std::unique_ptr<Handle> Take() {
        const std::scoped_lock lock(m_mutex);
        if (m_idle.empty()) return std::make_unique<Handle>();
        std::unique_ptr<Handle> handle = std::move(m_idle.back());
        m_idle.pop_back();
        // Its options are libcurl's defaults again, and the download sets all that it needs.
        curl_easy_reset(handle->curl.get());
        return handle;
    }

    void GiveBack(std::unique_ptr<Handle> handle) {
        if (!handle->curl) return;
        const std::scoped_lock lock(m_mutex);
        if (m_idle.size() < kMostIdle) m_idle.push_back(std::move(handle));
    }

private:
    static constexpr std::size_t kMostIdle = 4;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Handle>> m_idle;
};

// Never destroyed: its connections end with the process, which may still be downloading on another thread.
Handles& IdleHandles() {
    static Handles* const handles = new Handles;
    return *handles;
}

// One download. libcurl's callbacks end here, and nothing is thrown through it.
class Transfer {
public:
    Transfer(const TransferOptions& options, const TransferListener& listener)
        : m_options(options), m_listener(listener) {
        m_handle->current = this;
    }

    ~Transfer() {
        m_handle->current = nullptr;
        IdleHandles().GiveBack(std::move(m_handle));
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    TransferResult Run(const std::string& url) {
        CURLcode code = m_curl ? Configure() : CURLE_FAILED_INIT;
        // Authors write blanks in the names of their pictures, and libcurl refuses them.
        if (code == CURLE_OK) code = Follow(ReplaceAll(Trim(url), " ", "%20"));

        if (code == CURLE_OK && !m_stopped && Announce() && EndedWithTheConnection() && !m_closeNotified) {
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
            result.errorText = *m_stopText;
        } else if (code != CURLE_OK) {
            result.errorText = m_errorText.front() ? m_errorText.data() : curl_easy_strerror(code);
        }
        return result;
    }

private:
    CURLcode Configure() {
        CURLcode code = CURLE_OK;
        const auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(m_curl, option, value);
        };
        const long timeout = m_options.timeout.count();
        set(CURLOPT_ERRORBUFFER, m_errorText.data());
        set(CURLOPT_FOLLOWLOCATION, 0L);  // see Follow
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
        set(CURLOPT_SSL_CTX_DATA, m_handle.get());
        return code;
    }

    // Redirects are followed here, one request at a time, so that the schemes that each request may use are set before
    // it starts: once a request went over https, libcurl itself refuses every next URL that is not https, whatever a
    // server sends. The URL that is followed is the one that libcurl makes of the one location that was judged.
    CURLcode Follow(std::string url) {
        for (int redirects = 0;; ++redirects) {
            const char* schemes = m_overTls ? "https" : m_options.schemes.c_str();
            m_response = {};
            CURLcode code = curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
            if (code == CURLE_OK) code = curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, schemes);
            if (code == CURLE_OK) code = curl_easy_perform(m_curl);
            if (m_exception) std::rethrow_exception(m_exception);
            if (code == CURLE_UNSUPPORTED_PROTOCOL && m_overTls) {
                Stop(TransferStatus::Failed, "A redirect leads from https to another scheme");
            }
            const bool moved = m_response.redirect && !m_stopped &&
                               (code == CURLE_OK || (code == CURLE_WRITE_ERROR && m_response.bodyLeftUnread));
            if (!moved) return code;
            if (m_response.next.empty()) {
                Stop(TransferStatus::Failed, "A redirect names no location that can be followed");
            } else if (redirects == kMostRedirects) {
                Stop(TransferStatus::Failed, "Too many redirects");
            }
            if (m_stopped) return code;
            m_overTls = m_overTls || OverTls();
            url = std::move(m_response.next);
        }
    }

    static std::string NoProxyHosts() {
        const char* chosen = std::getenv("no_proxy");
        if (!chosen) chosen = std::getenv("NO_PROXY");
        if (chosen && std::string_view(chosen) == "*") return chosen;
        return std::string("localhost,127.0.0.1,::1,") + (chosen ? chosen : "");
    }

    long ResponseCode() const {
        long status = 0;
        if (m_curl) curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    bool Stop(TransferStatus why, std::optional<std::string> text = std::nullopt) {
        m_stopped = why;
        if (text) m_stopText = std::move(text);
        return false;
    }

    bool Announce() {
        if (std::exchange(m_announced, true)) return true;
        // libcurl lets some refusals through while it negotiates authentication.
        const long status = ResponseCode();
        if (status >= kFirstErrorStatus) return Stop(TransferStatus::HttpError);
        // Whatever its status line looked like to us, only what libcurl took for 2xx is content.
        if (OverHttp() && (status < kFirstFinalStatus || status >= kFirstRedirectStatus)) {
            return NoContent(static_cast<int>(status));
        }
        curl_off_t announced = -1;
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const auto length = announced < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(announced));
        if (length > m_options.maxBytes) return Stop(TransferStatus::TooLarge, "The content is too large");
        return !m_listener.onResponse || m_listener.onResponse(length) || Stop(TransferStatus::Cancelled);
    }

    // The final response is announced when its headers end, and is content, an error or a redirect with one location.
    // Interim responses come before it unasked, from servers and the caches in front of them, and tell nothing that a
    // download needs, so they are passed over, headers and all, as libcurl passes over them. Only a switch of
    // protocols, which nothing asks for, ends the request without a final response to read.
    bool Header(std::string_view line) {
        if (StartsWithNoCase(line, "HTTP/")) {
            m_response = {.status = StatusOf(line)};
            m_closeNotified = false;
        } else if (StartsWithNoCase(line, "location:")) {
            ++m_response.locations;
            m_response.next = Trim(line.substr(line.find(':') + 1));
        } else if (StartsWithNoCase(line, "transfer-encoding:") && ToLower(line).find("chunked") != line.npos) {
            m_response.chunked = true;
        }
        if (m_response.status == 0 || !IsBlank(line)) return true;
        const int status = m_response.status;
        // libcurl takes a status line whose "HTTP/" is written in other letters for a 200 of HTTP/1.0, so that behind
        // an interim reply written so, the final one would come as content.
        if (OverHttp() && status != ResponseCode()) {
            return Stop(TransferStatus::Failed, "The server's status line cannot be read");
        }
        if (status == kSwitchingProtocols) return NoContent(status);
        if (status < kFirstFinalStatus) return PassOver();
        if (status >= kFirstErrorStatus) return Announce();
        if (status >= kFirstRedirectStatus && m_response.locations > 1) {
            return Stop(TransferStatus::Failed, "A redirect names more than one location");
        }
        if (status >= kFirstRedirectStatus && m_response.locations == 1) return Redirect();
        if (status >= kFirstRedirectStatus) return NoContent(status);
        return Announce();
    }

    bool PassOver() {
        m_response = {};
        return true;
    }

    bool NoContent(int status) {
        const char* why = status < kFirstFinalStatus ? ", which was not asked for" : " without content";
        return Stop(TransferStatus::Failed, "The server answered " + std::to_string(status) + why);
    }

    // The location made whole against the URL of the request, as libcurl's own following makes it. Its answer to
    // CURLINFO_REDIRECT_URL would come only once the redirect's body has been read. A blank location names nothing,
    // though as a reference it would lead to the request's own folder.
    bool Redirect() {
        const char* current = nullptr;
        curl_easy_getinfo(m_curl, CURLINFO_EFFECTIVE_URL, &current);
        const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
        char* next = nullptr;
        const bool made = !m_response.next.empty() && url && current &&
                          curl_url_set(url.get(), CURLUPART_URL, current, 0) == CURLUE_OK &&
                          curl_url_set(url.get(), CURLUPART_URL, m_response.next.c_str(),
                                       CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK &&
                          curl_url_get(url.get(), CURLUPART_URL, &next, 0) == CURLUE_OK;
        m_response.next = made ? next : "";
        curl_free(next);
        return m_response.redirect = true;
    }

    bool OverTls() const { return SchemeIs("https"); }

    bool OverHttp() const { return SchemeIs("http") || SchemeIs("https"); }

    bool SchemeIs(std::string_view wanted) const {
        const char* scheme = nullptr;
        curl_easy_getinfo(m_curl, CURLINFO_SCHEME, &scheme);
        return scheme && EqualsNoCase(scheme, wanted);
    }

    // A body with neither a length nor chunks ends when the server closes the connection, and over TLS only its
    // close_notify tells that from a connection that was cut.
    bool EndedWithTheConnection() const {
        long version = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(m_curl, CURLINFO_HTTP_VERSION, &version);
        curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const int status = m_response.status;
        const bool http1 = version == CURL_HTTP_VERSION_1_0 || version == CURL_HTTP_VERSION_1_1;
        return OverTls() && http1 && length < 0 && !m_response.chunked && status != kNoContent;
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

    // Nothing of a redirect is handed over. Beyond a little of it, the connection is given up instead.
    bool SkipRedirectBody(std::size_t size) {
        m_response.skipped += size;
        m_response.bodyLeftUnread = m_response.skipped > kMostRedirectBody;
        return !m_response.bodyLeftUnread;
    }

    static std::size_t OnWrite(char* data, std::size_t, std::size_t size, void* context) {
        auto& self = *static_cast<Transfer*>(context);
        if (self.m_response.redirect) return self.SkipRedirectBody(size) ? size : CURL_WRITEFUNC_ERROR;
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

    static CURLcode OnTlsContext(CURL*, void* context, void* handle) {
        SSL_CTX_set_ex_data(static_cast<SSL_CTX*>(context), HandleIndex(), handle);
        SSL_CTX_set_info_callback(static_cast<SSL_CTX*>(context), &OnTlsEvent);
        return CURLE_OK;
    }

    static void OnTlsEvent(const SSL* ssl, int where, int alert) {
        if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (alert & 0xFF) != SSL_AD_CLOSE_NOTIFY) return;
        const auto* handle = static_cast<Handle*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), HandleIndex()));
        if (handle && handle->current) handle->current->m_closeNotified = true;
    }

    struct Response {
        int status = 0;  // 0 until a status line came
        int locations = 0;
        bool chunked = false;
        bool redirect = false;  // once its headers are in
        std::string next;       // the location that it names, then the URL that it leads to
        std::uint64_t skipped = 0;
        bool bodyLeftUnread = false;
    };

    const TransferOptions& m_options;
    const TransferListener& m_listener;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};
    const ProgressFloor m_floor = CurrentFloor();
    Clock::time_point m_spanStart = Clock::now();
    std::uint64_t m_receivedBefore = 0;  // by the start of the span
    Response m_response;
    bool m_closeNotified = false;
    bool m_overTls = false;  // some request of the chain went over https
    bool m_announced = false;
    std::uint64_t m_received = 0;
    std::optional<TransferStatus> m_stopped;
    std::optional<std::string> m_stopText;
    std::exception_ptr m_exception;
    std::unique_ptr<Handle> m_handle = IdleHandles().Take();
    CURL* const m_curl = m_handle->curl.get();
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
