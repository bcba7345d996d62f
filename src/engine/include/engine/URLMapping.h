#pragma once

#include <engine/MemoryProvider.h>
#include <platform/Types.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace engine {

// The bytes of a URL, downloaded on a thread of its own. Views are copies, and readers wait until theirs have arrived.
//
// Raises error 18 with the URL when it cannot be opened, and when the download ends without the bytes asked for. A
// request on `stop` ends it.
class cURLMapping final : public IMemoryProvider {
public:
    explicit cURLMapping(std::string_view url, std::stop_token stop = {});

    using IMemoryProvider::Allocate;
    void* Allocate(std::size_t size, std::size_t offset) override;
    void Free(void* view) override;
    bool Check(void* view, std::uint32_t access) override;
    // The whole size is known only once the download is complete.
    std::size_t Size(void* view) override;

private:
    enum class State { Connecting, Receiving, Complete, Failed };
    using Copies = std::list<platform::Bytes>;

    void Download(std::stop_token abandoned);
    void Enter(State state);
    template <class Condition>
    std::unique_lock<std::mutex> Await(Condition condition);
    Copies::iterator FindCopy(const void* view);

    const std::string m_url;
    const std::stop_token m_stop;
    Copies m_copies;

    std::mutex m_mutex;
    std::condition_variable_any m_progress;
    State m_state = State::Connecting;
    platform::Bytes m_received;

    std::jthread m_worker;  // last, so that it ends first
};

}  // namespace engine
