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

// Serves `body` at "/held": the first 50 bytes at once, and then, when told, the rest or a broken connection. At
// "/silent" the same comes after its headers alone.
class HoldingServer : public test::LoopbackServer {
public:
    explicit HoldingServer(const std::string& body) {
        const auto sendRest = m_sendRest.get_future().share();
        for (const auto& [path, first] : {std::pair{"/held", std::size_t{50}}, {"/silent", std::size_t{0}}}) {
            Get(path, [body, first, sendRest](auto&, auto& reply) {
                reply.set_content_provider(body.size(), "text/plain", [=](auto, auto, auto& sink) {
                    return sink.write(body.data(), first) && sendRest.get() &&
                           sink.write(body.data() + first, body.size() - first);
                });
            });
        }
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
