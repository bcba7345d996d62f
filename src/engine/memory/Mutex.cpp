#include <engine/Mutex.h>
#include <platform/Window.h>

#include <chrono>

namespace engine {

std::uint32_t cMutex::Wait(std::uint32_t timeout, bool pumpMessages) {
    // The system clock, because the thread sanitizer does not see locks that are taken against the steady one.
    const auto acquireWithin = [&](std::uint32_t milliseconds) {
        return m_mutex.try_lock_until(std::chrono::system_clock::now() + std::chrono::milliseconds(milliseconds));
    };
    if (pumpMessages) {
        constexpr std::uint32_t kPollMilliseconds = 5;
        while (!acquireWithin(kPollMilliseconds)) {
            if (platform::IsUserInterfaceThread() && platform::IsMessageWaiting()) return kMessageArrived;
        }
        return kAcquired;
    }
    if (timeout != kInfinite) return acquireWithin(timeout) ? kAcquired : kTimedOut;
    m_mutex.lock();
    return kAcquired;
}

}  // namespace engine
