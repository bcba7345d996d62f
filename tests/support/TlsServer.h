#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace test {

// A self-signed certificate for 127.0.0.1, with its key and a file that holds it.
struct TlsIdentity;

// Serves a folder over https on a free loopback port, with a self-signed certificate for 127.0.0.1. Routes of its own,
// given to it before it listens, come first.
class TlsServer {
public:
    explicit TlsServer(const std::string& folder, const std::function<void(httplib::Server&)>& routes = {});
    ~TlsServer();

    // From now on, and while the server lives, platform::Download trusts its certificate.
    void Trust() const;
    std::string Url(const std::string& host) const;

private:
    std::unique_ptr<TlsIdentity> m_identity;
    std::unique_ptr<httplib::SSLServer> m_server;
    int m_port = 0;
    std::thread m_thread;
};

// Answers each request over TLS on a free loopback port with the bytes given for its path, status line and headers
// included, and closes the connection: after close_notify, or without one, as a server that drops it does. A reply
// that keeps the connection is followed by the answer to the next request on it. Paths that it was not given are
// refused with 404. It trusts itself, as `TlsServer::Trust` does.
class RawTlsServer {
public:
    struct Reply {
        std::string bytes;
        bool closeNotify = true;
        bool keepAlive = false;
        std::string repeated;  // written after the bytes every 10 ms, for as long as the client takes it
    };

    explicit RawTlsServer(std::map<std::string, Reply> replies);
    ~RawTlsServer();

    std::string Url(const std::string& path) const;
    int Connections() const;  // accepted so far

private:
    void Answer(int connection) const;

    std::unique_ptr<TlsIdentity> m_identity;
    const std::map<std::string, Reply> m_replies;
    int m_port = 0;
    int m_socket = -1;  // listening on that port
    std::atomic<int> m_connections = 0;
    std::thread m_thread;
};

}  // namespace test
