#include <engine/Error.h>
#include <engine/Paths.h>
#include <engine/URLMapping.h>
#include <platform/Transfer.h>

#include <algorithm>

#include "memory/Range.h"

namespace engine {

template <class Condition>
std::unique_lock<std::mutex> cURLMapping::Await(Condition condition) {
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, m_stop,
                    [&] { return condition() || m_state == State::Complete || m_state == State::Failed; });
    if (!condition()) Raise(errors::CannotOpenUrl, m_url);
    return lock;
}

cURLMapping::cURLMapping(std::string_view url, std::stop_token stop)
    : m_url(MakePathSuperPretty(url)),
      m_stop(std::move(stop)),
      m_worker([this](std::stop_token abandoned) { Download(std::move(abandoned)); }) {
    Await([&] { return m_state == State::Receiving || m_state == State::Complete || !m_received.empty(); });
}

void* cURLMapping::Allocate(std::size_t size, std::size_t offset) {
    const auto lock = Await([&] {
        return (size != 0 || m_state == State::Complete) && ViewLength(size, offset, m_received.size()).has_value();
    });
    const std::uint8_t* first = m_received.data() + offset;
    const std::size_t length = *ViewLength(size, offset, m_received.size());
    return length == 0 ? nullptr : m_copies.emplace_back(first, first + length).data();
}

void cURLMapping::Free(void* view) {
    if (const auto copy = FindCopy(view); copy != m_copies.end()) m_copies.erase(copy);
}

bool cURLMapping::Check(void* view, std::uint32_t access) {
    return access == kRead && FindCopy(view) != m_copies.end();
}

std::size_t cURLMapping::Size(void* view) {
    if (view) {
        const auto copy = FindCopy(view);
        return copy != m_copies.end() ? copy->size() : 0;
    }
    const auto lock = Await([&] { return m_state == State::Complete; });
    return m_received.size();
}

void cURLMapping::Download(std::stop_token abandoned) {
    const auto wanted = [&] { return !abandoned.stop_requested() && !m_stop.stop_requested(); };
    const platform::TransferListener listener{
        .onResponse =
            [&](std::optional<std::uint64_t>) {
                Enter(State::Receiving);
                return wanted();
            },
        .onData =
            [&](platform::ByteSpan data) {
                const std::scoped_lock lock(m_mutex);
                m_received.insert(m_received.end(), data.begin(), data.end());
                m_progress.notify_all();
                return wanted();
            },
        .keepGoing = wanted,
    };
    try {
        const auto result = platform::Download(m_url, {.schemes = "http,https,ftp"}, listener);
        Enter(result.status == platform::TransferStatus::Complete ? State::Complete : State::Failed);
    } catch (const std::bad_alloc&) {
        Enter(State::Failed);
    }
}

void cURLMapping::Enter(State state) {
    const std::scoped_lock lock(m_mutex);
    m_state = state;
    m_progress.notify_all();
}

cURLMapping::Copies::iterator cURLMapping::FindCopy(const void* view) {
    return std::find_if(m_copies.begin(), m_copies.end(), [&](const auto& copy) { return copy.data() == view; });
}

}  // namespace engine
