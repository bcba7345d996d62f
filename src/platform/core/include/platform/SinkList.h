#pragma once

#include <platform/Types.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

// The listeners of one event source, in the order they signed on. `Sink` is a smart pointer.
//
// Any thread may add, remove and walk, also from inside a listener: a walk remembers only the last cookie it saw, and
// no listener is called or released while the list is locked.
template <class Sink>
class SinkList {
public:
    struct Entry {
        Sink sink;
        DWORD cookie;
    };

    // Cookies count up from 1 and are not used again.
    DWORD Add(Sink sink) {
        const std::scoped_lock lock(m_mutex);
        m_sinks.emplace(++m_lastCookie, std::move(sink));
        return m_lastCookie;
    }

    bool Remove(DWORD cookie) {
        typename Sinks::node_type removed;
        const std::scoped_lock lock(m_mutex);
        removed = m_sinks.extract(cookie);
        return !removed.empty();
    }

    void Clear() {
        Sinks removed;
        const std::scoped_lock lock(m_mutex);
        removed.swap(m_sinks);
    }

    // The first listener that signed on after that cookie; 0 gives the first of all.
    std::optional<Entry> After(DWORD cookie) const {
        const std::scoped_lock lock(m_mutex);
        const auto next = m_sinks.upper_bound(cookie);
        if (next == m_sinks.end()) return std::nullopt;
        return Entry{next->second, next->first};
    }

    // Asks one listener after the other until one answers false. Those that sign on meanwhile are not asked, or one
    // that signs off and on again whenever it is asked would be asked for ever.
    template <class Question>
    bool AllOf(Question ask) const {
        const DWORD last = LastCookie();
        for (auto entry = After(0); entry && entry->cookie <= last; entry = After(entry->cookie)) {
            if (!ask(*entry->sink)) return false;
        }
        return true;
    }

    template <class Call>
    void ForEach(Call call) const {
        AllOf([&](auto& sink) {
            call(sink);
            return true;
        });
    }

private:
    using Sinks = std::map<DWORD, Sink>;

    DWORD LastCookie() const {
        const std::scoped_lock lock(m_mutex);
        return m_lastCookie;
    }

    mutable std::mutex m_mutex;
    Sinks m_sinks;
    DWORD m_lastCookie = 0;
};

}  // namespace platform
