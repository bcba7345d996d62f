#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace test {

// An HTTP server on a free loopback port. Give it its routes, then start it.
class LoopbackServer : public httplib::Server {
public:
    ~LoopbackServer() override;

    void Start();
    std::string Url(const std::string& path) const;

private:
    int m_port = 0;
    std::thread m_thread;
};

}  // namespace test
