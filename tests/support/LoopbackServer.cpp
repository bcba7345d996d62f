#include <support/LoopbackServer.h>

#include <stdexcept>

namespace test {

LoopbackServer::~LoopbackServer() {
    stop();
    if (m_thread.joinable()) m_thread.join();
}

void LoopbackServer::Start() {
    // Downloads keep their connections for the next, and a stop waits until each has been quiet this long.
    set_keep_alive_timeout(1);
    m_port = bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("no free loopback port");
    m_thread = std::thread([this] { listen_after_bind(); });
    // A stop that came before this would be lost.
    while (!is_running()) std::this_thread::yield();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace test
