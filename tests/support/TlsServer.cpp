#include <support/Files.h>
#include <support/TlsServer.h>

#include <curl/curl.h>
#include <dlfcn.h>
#include <openssl/pem.h>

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

}  // namespace

TlsServer::TlsServer(const std::string& folder) : m_certificateFile(ScratchPath("certificate.pem")) {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    const Certificate certificate = SelfSigned(key.get());
    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(m_certificateFile.c_str(), "w"), BIO_free);
    PEM_write_bio_X509(file.get(), certificate.get());

    m_server = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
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
    g_trustedCertificate = m_certificateFile;
}

std::string TlsServer::Url(const std::string& host) const {
    return "https://" + host + ':' + std::to_string(m_port) + '/';
}

}  // namespace test

// The program trusts the system's authorities and has no setting for more. So this stands in front of libcurl's
// function, and changes only the list of authorities.
[[gnu::visibility("default")]] CURL* curl_easy_init() {
    CURL* handle = reinterpret_cast<decltype(&curl_easy_init)>(dlsym(RTLD_NEXT, "curl_easy_init"))();
    if (!test::g_trustedCertificate.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, test::g_trustedCertificate.c_str());
    }
    return handle;
}
