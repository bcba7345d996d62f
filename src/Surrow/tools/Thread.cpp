#include "tools/Thread.h"

#include <exception>

#include "tools/Exception.h"

namespace Tools {

void cThread::Start() {
    const Lock lock(m_mutex);
    if (m_state != ThreadState::Created && m_state != ThreadState::Ended) return;
    m_quitRequested = false;
    Enter(ThreadState::Starting);
    try {
        // Detached, because the thread may be the one that drops the last reference.
        std::thread([self = TComPtr(this)] { self->ThreadRoutine(); }).detach();
    } catch (const std::exception&) {
        Enter(ThreadState::Terminated);
        Throw("Thread creation failed");
    }
}

bool cThread::Stop(Time time) {
    Lock lock(m_mutex);
    if (m_state != ThreadState::Starting && m_state != ThreadState::Running) return false;
    AwaitStart(lock);
    if (m_state != ThreadState::Running) return true;
    m_quitRequested = true;
    return m_changed.wait_for(lock, time, [this] { return IsOver(); });
}

void cThread::Terminate(std::int32_t exitCode) {
    const Lock lock(m_mutex);
    if (m_state != ThreadState::Running) return;
    m_result = exitCode;
    m_quitRequested = true;
    Enter(ThreadState::Terminated);
}

void cThread::Suspend() {
    Lock lock(m_mutex);
    AwaitStart(lock);
    if (m_state == ThreadState::Running) Enter(ThreadState::Suspended);
}

void cThread::Resume() {
    const Lock lock(m_mutex);
    if (m_state == ThreadState::Suspended) Enter(ThreadState::Running);
}

void cThread::Sleep(Time time) {
    if (GetState() == ThreadState::Running) std::this_thread::sleep_for(time);
}

bool cThread::Wait(Time time) {
    Lock lock(m_mutex);
    return m_state == ThreadState::Created || m_changed.wait_for(lock, time, [this] { return IsOver(); });
}

std::int32_t cThread::GetResult() const {
    const Lock lock(m_mutex);
    if (!IsOver()) Throw("Can't retrive return value while thread is running");
    return m_result;
}

ThreadState cThread::GetState() const {
    const Lock lock(m_mutex);
    return m_state;
}

bool cThread::Checkpoint() {
    Lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state != ThreadState::Suspended; });
    return !m_quitRequested;
}

bool cThread::IsCallingThread() const {
    const Lock lock(m_mutex);
    return m_threadId == std::this_thread::get_id();
}

void cThread::ThreadRoutine() {
    Lock lock(m_mutex);
    m_threadId = std::this_thread::get_id();
    Enter(ThreadState::Running);
    lock.unlock();

    std::int32_t result = 0;
    try {
        result = Run();
    } catch (...) {
        result = -1;
    }

    lock.lock();
    m_threadId = {};
    if (m_state == ThreadState::Terminated) return;
    m_result = result;
    Enter(ThreadState::Ended);
}

void cThread::Enter(ThreadState state) {
    m_state = state;
    m_changed.notify_all();
}

void cThread::AwaitStart(Lock& lock) {
    m_changed.wait(lock, [this] { return m_state != ThreadState::Starting; });
}

}  // namespace Tools
