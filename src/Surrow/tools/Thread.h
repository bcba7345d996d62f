#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/Object.h"

namespace Tools {

enum class ThreadState { Created, Starting, Running, Suspended, Ended, Terminated };

// An operation that the thread's state does not allow does nothing.
struct IThread : virtual IObject {
    static constexpr IInterfaceInfo kInfo{LocalId(4), u"IThread", &IObject::kInfo};
    using Time = std::chrono::milliseconds;

    // A thread that has ended may be started again.
    virtual void Start() = 0;
    // Asks a running thread to quit, and says whether it did within the time.
    virtual bool Stop(Time time) = 0;
    // Gives a running thread up for good; what its work still returns is ignored.
    virtual void Terminate(std::int32_t exitCode) = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // Puts the caller to sleep, but only while the thread is running.
    virtual void Sleep(Time time) = 0;
    // Whether the thread is not at work, or ends within the time.
    virtual bool Wait(Time time) = 0;
    // What `Run` returned; -1 when it raised.
    virtual std::int32_t GetResult() const = 0;
    virtual ThreadState GetState() const = 0;
};

// Runs `Run` on a thread of its own, which holds a reference to the object meanwhile. Stopping, suspending and
// terminating are cooperative: they take hold where the work calls `Checkpoint`.
class cThread : public cObject, public IThread {
public:
    static constexpr cObjectType kType{
        "cThread", &cObject::kType, {&IThread::kInfo}, MakeGuid("{AE2B61B8-6A75-4CE7-9BBA-D0D2BDDEA4DF}")};
    const cObjectType& GetType() const override { return kType; }

    void Start() override;
    bool Stop(Time time) override;
    void Terminate(std::int32_t exitCode) override;
    void Suspend() override;
    void Resume() override;
    void Sleep(Time time) override;
    bool Wait(Time time) override;
    std::int32_t GetResult() const override;
    ThreadState GetState() const override;

protected:
    virtual std::int32_t Run() = 0;

    // Waits while the thread is suspended. False means that the work is to end.
    bool Checkpoint();
    bool IsCallingThread() const;

private:
    using Lock = std::unique_lock<std::mutex>;

    void ThreadRoutine();
    void Enter(ThreadState state);
    void AwaitStart(Lock& lock);
    bool IsOver() const { return m_state == ThreadState::Ended || m_state == ThreadState::Terminated; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    ThreadState m_state = ThreadState::Created;
    std::thread::id m_threadId;
    bool m_quitRequested = false;
    std::int32_t m_result = 0;
};

}  // namespace Tools
