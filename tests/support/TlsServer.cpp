#include <support/Files.h>
#include <support/TlsServer.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace test {
namespace {

constexpr char kAddress[] = "127.0.0.1";
constexpr long kValidSeconds = 3600;

std::string g_trustedCertificate;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

Certificate SelfSigned(EVP_PKEY* key) {
    Certificate certificate(X509_new(), X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kAddress), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kValidSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds);
    X509_set_pubkey(certificate.get(), key);
    if (X509_sign(certificate.get(), key, EVP_sha256()) == 0) throw std::runtime_error("cannot make a certificate");
    return certificate;
}

// Sockets of its own, for the server that httplib cannot be: one that ends a connection without close_notify.
int ListenOnLoopback(int& port) {
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof(address);
    if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listening, 8) != 0 || getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    port = ntohs(address.sin_port);
    return listening;
}

std::string RequestedPath(SSL* ssl) {
    std::string request;
    char buffer[1024];
    for (int read = 0; request.find("\r\n\r\n") == std::string::npos; request.append(buffer, read)) {
        read = SSL_read(ssl, buffer, sizeof(buffer));
        if (read <= 0) return {};
    }
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

}  // namespace

struct TlsIdentity {
    TlsIdentity() {
        const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free);
        PEM_write_bio_X509(file.get(), certificate.get());
    }

    Key key{EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free};
    Certificate certificate = SelfSigned(key.get());
    std::string certificateFile = ScratchPath("certificate-" + std::to_string(++s_made) + ".pem");
    static inline int s_made = 0;
};

TlsServer::TlsServer(const std::string& folder, const std::function<void(httplib::Server&)>& routes)
    : m_identity(std::make_unique<TlsIdentity>()),
      m_server(std::make_unique<httplib::SSLServer>(m_identity->certificate.get(), m_identity->key.get())) {
    // As the loopback server's.
    m_server->set_keep_alive_timeout(1);
    if (routes) routes(*m_server);
    m_server->set_mount_point("/", folder);
    m_port = m_server->bind_to_any_port(kAddress);
    if (m_port <= 0) throw std::runtime_error("no free loopback port");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop that came before this would be lost.
    while (!m_server->is_running()) std::this_thread::yield();
}

TlsServer::~TlsServer() {
    g_trustedCertificate.clear();
    m_server->stop();
    m_thread.join();
}

void TlsServer::Trust() const {
    g_trustedCertificate = m_identity->certificateFile;
}

std::string TlsServer::Url(const std::string& host) const {
    return "https://" + host + ':' + std::to_string(m_port) + '/';
}

RawTlsServer::RawTlsServer(std::map<std::string, Reply> replies)
    : m_identity(std::make_unique<TlsIdentity>()), m_replies(std::move(replies)), m_socket(ListenOnLoopback(m_port)) {
    g_trustedCertificate = m_identity->certificateFile;
    m_thread = std::thread([this] {
        // A client that has gone would end the process as it is written to.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (int connection; (connection = accept(m_socket, nullptr, nullptr)) >= 0; close(connection)) {
            ++m_connections;
            Answer(connection);
        }
    });
}

RawTlsServer::~RawTlsServer() {
    g_trustedCertificate.clear();
    shutdown(m_socket, SHUT_RDWR);  // ends the wait for a connection
    m_thread.join();
    close(m_socket);
}

int RawTlsServer::Connections() const {
    return m_connections;
}

std::string RawTlsServer::Url(const std::string& path) const {
    return "https://" + std::string(kAddress) + ':' + std::to_string(m_port) + path;
}

void RawTlsServer::Answer(int connection) const {
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate(context.get(), m_identity->certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), m_identity->key.get());
    const std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    SSL_set_fd(ssl.get(), connection);
    if (SSL_accept(ssl.get()) <= 0) return;
    static const Reply notFound{"HTTP/1.1 404 Not Found\r\n\r\n"};
    const Reply* answer = nullptr;
    do {
        const auto reply = m_replies.find(RequestedPath(ssl.get()));
        answer = reply != m_replies.end() ? &reply->second : &notFound;
        SSL_write(ssl.get(), answer->bytes.data(), static_cast<int>(answer->bytes.size()));
        while (!answer->repeated.empty() &&
               SSL_write(ssl.get(), answer->repeated.data(), static_cast<int>(answer->repeated.size())) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } while (answer->keepAlive);
    if (answer->closeNotify) SSL_shutdown(ssl.get());
}

}  // namespace test

// The program trusts the system's authorities and has no setting for more. So these stand in front of libcurl's
// functions that make a handle or set its options back, and change only the list of authorities.
namespace test {
namespace {

CURL* Trusting(CURL* handle) {
    if (handle && !g_trustedCertificate.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, g_trustedCertificate.c_str());
    return handle;
}

}  // namespace
}  // namespace test

[[gnu::visibility("default")]] CURL* curl_easy_init() {
    return test::Trusting(reinterpret_cast<decltype(&curl_easy_init)>(dlsym(RTLD_NEXT, "curl_easy_init"))());
}

[[gnu::visibility("default")]] void curl_easy_reset(CURL* handle) {
    reinterpret_cast<decltype(&curl_easy_reset)>(dlsym(RTLD_NEXT, "curl_easy_reset"))(handle);
    test::Trusting(handle);
}
