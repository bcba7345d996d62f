#include "updater/FetchAhead.h"

#include <platform/Transfer.h>

#include <algorithm>

#include "updater/StreamUnpacker.h"

namespace engine {

cFetchAhead::cFetchAhead(std::vector<tRequest> requests) : m_requests(std::move(requests)) {
    for (std::size_t index = 0; index < m_requests.size(); ++index) {
        if (BoundOf(index) > kLargest) continue;
        m_bytesBefore.push_back(m_chosen.empty() ? 0 : m_bytesBefore.back() + BoundOf(m_chosen.back()));
        m_chosen.push_back(index);
    }
    try {
        for (std::size_t count = std::min(kAtOnce, m_chosen.size()); count > 0; --count) {
            m_workers.emplace_back([this] { Work(); });
        }
    } catch (...) {  // a thread that could not be made: those that were are stopped before this object goes
        Stop();
        throw;
    }
}

cFetchAhead::~cFetchAhead() {
    Stop();
}

void cFetchAhead::Stop() {
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_workers.clear();  // joins them
}

std::optional<cFetchAhead::tFetched> cFetchAhead::Take(std::size_t index) {
    const auto chosen = std::lower_bound(m_chosen.begin(), m_chosen.end(), index);
    if (chosen == m_chosen.end() || *chosen != index) return std::nullopt;
    const auto place = static_cast<std::size_t>(chosen - m_chosen.begin());
    std::unique_lock lock(m_mutex);
    // One that the update went past was dropped.
    if (place < m_taken) return std::nullopt;
    m_taken = place;
    m_fetched.erase(m_fetched.begin(), m_fetched.lower_bound(place));
    m_changed.notify_all();
    // One after a failure is not fetched ahead, as the update stops there.
    m_changed.wait(lock, [&] { return m_fetched.contains(place) || place > m_failedAt; });
    if (!m_fetched.contains(place)) return std::nullopt;
    tFetched fetched = std::move(m_fetched.at(place));
    m_fetched.erase(place);
    m_taken = place + 1;
    m_changed.notify_all();
    return fetched;
}

void cFetchAhead::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || m_next == m_chosen.size() || MayStart(m_next); });
        if (m_stopping || m_next == m_chosen.size()) return;
        const std::size_t place = m_next++;
        // One that the update has gone past is not wanted any more.
        if (place < m_taken) continue;
        lock.unlock();
        tFetched fetched = FetchOne(m_requests[m_chosen[place]]);
        lock.lock();
        // The update stops at a file that failed, and wants none after it.
        if (!fetched.complete) m_failedAt = std::min(m_failedAt, place);
        if (place >= m_taken) m_fetched.emplace(place, std::move(fetched));
        m_changed.notify_all();
    }
}

bool cFetchAhead::MayStart(std::size_t place) const {
    if (place > m_failedAt) return false;
    if (place <= m_taken) return true;
    const std::uint64_t bytes = m_bytesBefore[place] - m_bytesBefore[m_taken] + BoundOf(m_chosen[place]);
    return place < m_taken + kAhead && bytes <= kAheadBytes;
}

std::uint64_t cFetchAhead::BoundOf(std::size_t index) const {
    return PackedBound(m_requests[index].listedSize);
}

cFetchAhead::tFetched cFetchAhead::FetchOne(const tRequest& request) const {
    tFetched fetched;
    cStreamUnpacker unpacker(request.listedSize, [](platform::ByteSpan) { return true; });
    platform::TransferListener listener;
    listener.onResponse = [&](std::optional<std::uint64_t> length) {
        fetched.length = length.value_or(0);
        return !m_stopping;
    };
    // The piece that unpacking refuses is kept, so that the update is refused by it in turn.
    listener.onData = [&](platform::ByteSpan piece) {
        fetched.content.insert(fetched.content.end(), piece.begin(), piece.end());
        return unpacker.Take(piece) && !m_stopping;
    };
    listener.keepGoing = [this] { return !m_stopping; };
    try {
        const platform::TransferOptions options{.schemes = "https", .maxBytes = PackedBound(request.listedSize)};
        fetched.complete =
            platform::Download(request.url, options, listener).status == platform::TransferStatus::Complete;
    } catch (const std::exception&) {  // out of memory
        fetched.complete = false;
    }
    return fetched;
}

}  // namespace engine
