#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace test {

// Serves a folder over https on a free loopback port, with a self-signed certificate for 127.0.0.1.
class TlsServer {
public:
    explicit TlsServer(const std::string& folder);
    ~TlsServer();

    // From now on, and while the server lives, platform::Download trusts its certificate.
    void Trust() const;
    std::string Url(const std::string& host) const;

private:
    std::string m_certificateFile;
    std::unique_ptr<httplib::SSLServer> m_server;
    int m_port = 0;
    std::thread m_thread;
};

}  // namespace test
