#pragma once

#include <platform/Types.h>

#include <utility>

namespace platform {

// Runs an action, which must not throw, when the scope ends, unless it was dismissed.
template <class Action>
class [[nodiscard]] ScopeExit : NonCopyable {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() {
        if (m_armed) m_action();
    }

    void Dismiss() { m_armed = false; }

private:
    Action m_action;
    bool m_armed = true;
};

}  // namespace platform
