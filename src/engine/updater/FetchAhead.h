// Fetches the small files of an update before their turn, several at once, each whole into memory, so that a file is
// there when the update comes to it rather than a round trip later. The update still takes the files one after
// another, in list order, and tells its notifier of each as it takes it.
#pragma once

#include <platform/Types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class cFetchAhead : platform::NonCopyable {
public:
    struct tRequest {
        std::string url;           // an https one
        std::uint64_t listedSize;  // of the content, which the download is unpacked to
    };
    struct tFetched {
        bool complete = false;     // the whole body of a response that is no error
        std::uint64_t length = 0;  // as the response declared it, or 0
        platform::Bytes content;   // what arrived, also of a transfer that failed
    };

    // A request whose download may come to at most `kLargest` bytes is fetched ahead, as long as those from the one
    // that the update waits for to it may come to no more than `kAheadBytes`, and are no more than `kAhead`. Each is
    // given up where its unpacking would stop it, so that it takes no more from the server than a download in turn.
    static constexpr std::uint64_t kLargest = 256 << 10;
    static constexpr std::uint64_t kAheadBytes = 4 << 20;
    static constexpr std::size_t kAhead = 256;
    static constexpr std::size_t kAtOnce = 4;

    explicit cFetchAhead(std::vector<tRequest> requests);
    // Gives up the fetches that are still under way.
    ~cFetchAhead();

    // Waits for the request of that index, in the order given; nothing for one that is not fetched ahead. Each is
    // taken once, and those before it that were not taken are dropped.
    std::optional<tFetched> Take(std::size_t index);

private:
    void Stop();
    void Work();
    bool MayStart(std::size_t place) const;
    std::uint64_t BoundOf(std::size_t index) const;  // the most that the request's download may take
    tFetched FetchOne(const tRequest& request) const;

    std::vector<tRequest> m_requests;
    std::vector<std::size_t> m_chosen;         // indexes of the requests fetched ahead, in order
    std::vector<std::uint64_t> m_bytesBefore;  // by place in m_chosen, the most that those before it may take
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;                     // in m_chosen, the next to start
    std::size_t m_taken = 0;                    // in m_chosen, the one the update waits for or will take next
    std::map<std::size_t, tFetched> m_fetched;  // by place in m_chosen
    std::size_t m_failedAt = SIZE_MAX;          // in m_chosen, the first whose fetch failed
    std::atomic<bool> m_stopping = false;       // also read by the transfers, to give up
    std::vector<std::jthread> m_workers;
};

}  // namespace engine
