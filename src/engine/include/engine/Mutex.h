#pragma once

#include <cstdint>
#include <mutex>

namespace engine {

class ISynchronizer {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

    // The answers of `Wait`.
    static constexpr std::uint32_t kAcquired = 0;
    static constexpr std::uint32_t kTimedOut = 258;
    static constexpr std::uint32_t kMessageArrived = 0xFFFFFFFF;

    virtual ~ISynchronizer() = default;
    virtual void Signal() = 0;
    // Waits up to `timeout` milliseconds. With `pumpMessages` there is no time limit, but a window message that
    // awaits the thread ends the wait.
    virtual std::uint32_t Wait(std::uint32_t timeout, bool pumpMessages) = 0;
};

// The client's lock. Recursive, because its holders repaint; it also serves `std::scoped_lock`.
class cMutex final : public ISynchronizer {
public:
    void Signal() override { m_mutex.unlock(); }
    std::uint32_t Wait(std::uint32_t timeout, bool pumpMessages) override;

    void lock() { Wait(kInfinite, false); }
    void unlock() { Signal(); }

private:
    std::recursive_timed_mutex m_mutex;
};

}  // namespace engine
