// Fetches the small files of an update before their turn, several at once, into memory, so that a file is there when
// the update comes to it rather than a round trip later. The update still takes the files one after another, in list
// order, and tells its notifier of each as it takes it: what has arrived of the one that it waits for is handed on as
// it arrives.
#pragma once

#include <platform/Types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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

    // A request whose download may come to at most `kLargest` bytes is fetched ahead, as long as those from the one
    // that the update waits for to it may come to no more than `kAheadBytes`, and are no more than `kAhead`. Each is
    // given up where its unpacking would stop it, so that it takes no more from the server than a download in turn,
    // and none is begun after one that failed.
    static constexpr std::uint64_t kLargest = 256 << 10;
    static constexpr std::uint64_t kAheadBytes = 4 << 20;
    static constexpr std::size_t kAhead = 256;
    static constexpr std::size_t kAtOnce = 4;

    explicit cFetchAhead(std::vector<tRequest> requests);
    // Gives up the fetches that are still under way.
    ~cFetchAhead();

    // Hands on the response's declared length, 0 when it declares none, and then the content of the request of that
    // index as it arrives, until its fetch ends: true when the response was whole and no error, false when it was not
    // or a piece was refused. Nothing for a request that is not fetched ahead. Each is taken once, in the order given,
    // and those before it that were not taken are dropped.
    using LengthTaker = std::function<void(std::uint64_t length)>;
    using Taker = std::function<bool(platform::ByteSpan piece)>;
    std::optional<bool> Take(std::size_t index, const LengthTaker& takeLength, const Taker& take);

private:
    // What has arrived of one request and not been taken yet.
    struct tArrival {
        std::optional<std::uint64_t> length;  // once the response's headers are in; 0 when it declared none
        platform::Bytes content;
        bool ended = false;
        bool complete = false;
    };

    void Stop();
    void Work();
    bool MayStart(std::size_t place) const;
    std::uint64_t BoundOf(std::size_t index) const;  // the most that the request's download may take
    // Whether the transfer ended whole; it is given up once its arrival is dropped.
    bool FetchOne(std::size_t place);
    void Drop(std::size_t place);

    std::vector<tRequest> m_requests;
    std::vector<std::size_t> m_chosen;         // indexes of the requests fetched ahead, in order
    std::vector<std::uint64_t> m_bytesBefore;  // by place in m_chosen, the most that those before it may take
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;                      // in m_chosen, the next to start
    std::size_t m_taken = 0;                     // in m_chosen, the one the update waits for or will take next
    std::size_t m_failedAt = SIZE_MAX;           // in m_chosen, the first whose fetch failed
    std::map<std::size_t, tArrival> m_arrivals;  // by place in m_chosen, of those started and not yet taken
    std::atomic<bool> m_stopping = false;        // also read by the transfers, to give up
    std::vector<std::jthread> m_workers;
};

}  // namespace engine
