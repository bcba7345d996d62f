#include "updater/FetchAhead.h"

#include <platform/Transfer.h>

#include <algorithm>
#include <utility>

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

std::optional<bool> cFetchAhead::Take(std::size_t index, const LengthTaker& takeLength, const Taker& take) {
    const auto chosen = std::lower_bound(m_chosen.begin(), m_chosen.end(), index);
    if (chosen == m_chosen.end() || *chosen != index) return std::nullopt;
    const auto place = static_cast<std::size_t>(chosen - m_chosen.begin());
    std::unique_lock lock(m_mutex);
    // One that the update went past was dropped.
    if (place < m_taken) return std::nullopt;
    m_taken = place;
    m_arrivals.erase(m_arrivals.begin(), m_arrivals.lower_bound(place));
    m_changed.notify_all();
    // One after a failure is not begun, as the update stops there.
    m_changed.wait(lock, [&] { return m_arrivals.contains(place) || place > m_failedAt; });
    if (!m_arrivals.contains(place)) return std::nullopt;

    bool lengthTaken = false;
    while (true) {
        tArrival& arrival = m_arrivals.at(place);
        m_changed.wait(lock,
                       [&] { return arrival.ended || !arrival.content.empty() || (!lengthTaken && arrival.length); });
        const std::optional<std::uint64_t> length = arrival.length;
        const platform::Bytes content = std::exchange(arrival.content, {});
        const bool ended = arrival.ended;
        const bool complete = arrival.complete;
        lock.unlock();
        if (!lengthTaken && length) takeLength(*length);
        lengthTaken = lengthTaken || length;
        const bool taken = content.empty() || take(content);
        lock.lock();
        if (!taken || ended) {
            // The update stops at a file that it could not take, and wants none after it.
            if (!taken) m_failedAt = std::min(m_failedAt, place);
            Drop(place);
            return taken && complete;
        }
    }
}

void cFetchAhead::Drop(std::size_t place) {
    m_arrivals.erase(place);
    m_taken = std::max(m_taken, place + 1);
    m_changed.notify_all();
}

void cFetchAhead::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || m_next == m_chosen.size() || MayStart(m_next); });
        if (m_stopping || m_next == m_chosen.size()) return;
        const std::size_t place = m_next++;
        // One that the update has gone past is not wanted any more.
        if (place < m_taken) continue;
        m_arrivals.try_emplace(place);
        m_changed.notify_all();
        lock.unlock();
        const bool complete = FetchOne(place);
        lock.lock();
        if (!complete) m_failedAt = std::min(m_failedAt, place);
        if (const auto arrival = m_arrivals.find(place); arrival != m_arrivals.end()) {
            arrival->second.ended = true;
            arrival->second.complete = complete;
        }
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

bool cFetchAhead::FetchOne(std::size_t place) {
    const tRequest& request = m_requests[m_chosen[place]];
    cStreamUnpacker unpacker(request.listedSize, [](platform::ByteSpan) { return true; });
    // What arrives goes to the request's arrival while it is wanted.
    const auto arrive = [&](const auto& change) {
        const std::scoped_lock lock(m_mutex);
        const auto arrival = m_arrivals.find(place);
        if (arrival == m_arrivals.end() || m_stopping) return false;
        change(arrival->second);
        m_changed.notify_all();
        return true;
    };
    platform::TransferListener listener;
    listener.onResponse = [&](std::optional<std::uint64_t> length) {
        return arrive([&](tArrival& arrival) { arrival.length = length.value_or(0); });
    };
    // The piece that unpacking refuses is handed on too, so that the update is refused by it in turn.
    listener.onData = [&](platform::ByteSpan piece) {
        const bool wanted = arrive(
            [&](tArrival& arrival) { arrival.content.insert(arrival.content.end(), piece.begin(), piece.end()); });
        return wanted && unpacker.Take(piece);
    };
    // One that stalls is given up too once it is no longer wanted.
    listener.keepGoing = [&] {
        const std::scoped_lock lock(m_mutex);
        return !m_stopping && m_arrivals.contains(place);
    };
    try {
        const platform::TransferOptions options{.schemes = "https", .maxBytes = PackedBound(request.listedSize)};
        return platform::Download(request.url, options, listener).status == platform::TransferStatus::Complete;
    } catch (const std::exception&) {  // out of memory
        return false;
    }
}

}  // namespace engine
