#pragma once

#include <Surrow/IException.h>
#include <support/LoopbackServer.h>

#include <future>

// The message of the exception that the action raises.
template <class Action>
std::string MessageOf(Action action) {
    try {
        action();
    } catch (const Tools::ExceptionPtr& error) {
        return std::string(error->GetMessage());
    }
    return "nothing was raised";
}

// Serves `body` at "/held": the first 50 bytes at once, and then, when told, the rest or a broken connection.
class HoldingServer : public test::LoopbackServer {
public:
    explicit HoldingServer(const std::string& body) {
        Get("/held", [body, sendRest = m_sendRest.get_future().share()](auto&, auto& reply) {
            reply.set_content_provider(body.size(), "text/plain", [=](auto, auto, auto& sink) {
                constexpr std::size_t kFirst = 50;
                return sink.write(body.data(), kFirst) && sendRest.get() &&
                       sink.write(body.data() + kFirst, body.size() - kFirst);
            });
        });
    }

    void Finish(bool sendRest) { m_sendRest.set_value(sendRest); }

private:
    std::promise<bool> m_sendRest;
};

inline std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}
