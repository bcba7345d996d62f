#include "updater/Flusher.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <tuple>
#include <utility>

namespace engine {
namespace {

// How many files the flushes may hold open at once.
std::size_t FilesToHold() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return cFlusher::kAtOnce + cFlusher::kOpen;
    }
    return static_cast<std::size_t>(limit.rlim_cur / 4);
}

}  // namespace

cFlusher::cFlusher() {
    const std::size_t files = FilesToHold();
    m_open = std::min(kOpen, files / 3);
    m_atOnce = std::clamp(files - m_open, std::size_t{1}, kAtOnce);
}

cFlusher::~cFlusher() {
    std::ignore = Wait();
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_all();
    m_workers.clear();  // joins them
}

namespace {

// Errors are left to the flush.
void StartWriting(int file) {
    sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
}

}  // namespace

// Writing ahead is only worth a thread while the copies that wait for one are few.
void cFlusher::WriteAhead(int file) {
    std::unique_lock lock(m_mutex);
    const int copy = m_ahead < m_open ? fcntl(file, F_DUPFD_CLOEXEC, 0) : -1;
    if (copy < 0) {
        lock.unlock();
        return StartWriting(file);
    }
    ++m_ahead;
    lock.unlock();
    Hand({{}, std::nullopt, copy});
}

void cFlusher::AddFile(const std::string& path, FileId file) {
    Hand({path, file});
}

void cFlusher::AddFolder(const std::string& folder) {
    Hand({folder, std::nullopt});
}

void cFlusher::Hand(tFlush flush) {
    std::unique_lock lock(m_mutex);
    m_waiting.push_back(std::move(flush));
    if (m_waiting.size() > m_idle && m_workers.size() < m_atOnce) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {  // no thread to be had: those there are take it, or this one does
        }
    }
    if (!m_workers.empty()) {
        m_work.notify_one();
        return;
    }
    flush = std::move(m_waiting.front());
    m_waiting.pop_front();
    lock.unlock();
    const bool flushed = Flush(flush);
    lock.lock();
    if (flush.ahead >= 0) --m_ahead;
    if (!flushed && !m_firstFailed) m_firstFailed = flush.path;
}

bool cFlusher::Wait(std::string* failed) {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_waiting.empty() && m_underWay == 0; });
    const std::optional<std::string> first = std::exchange(m_firstFailed, std::nullopt);
    if (first && failed && failed->empty()) *failed = *first;
    return !first;
}

void cFlusher::Work() {
    std::unique_lock lock(m_mutex);
    while (true) {
        ++m_idle;
        m_work.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        --m_idle;
        if (m_waiting.empty()) return;
        const tFlush flush = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_underWay;
        lock.unlock();
        const bool flushed = Flush(flush);
        lock.lock();
        --m_underWay;
        if (flush.ahead >= 0) --m_ahead;
        if (!flushed && !m_firstFailed) m_firstFailed = flush.path;
        m_done.notify_all();
    }
}

// A file is opened for reading, or for writing where it may not be read; either can be flushed. What is at the path
// must be the file, and never a link, a pipe or a device.
bool cFlusher::Flush(const tFlush& flush) {
    if (flush.ahead >= 0) {
        StartWriting(flush.ahead);
        close(flush.ahead);
        return true;
    }
    const int flags = O_CLOEXEC | O_NONBLOCK | (flush.file ? O_NOFOLLOW : O_DIRECTORY);
    int file = open(flush.path.c_str(), O_RDONLY | flags);
    if (file < 0 && errno == EACCES && flush.file) file = open(flush.path.c_str(), O_WRONLY | flags);
    if (file < 0) return !flush.file && errno == ENOENT;
    struct stat status {};
    const bool same = !flush.file || (fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                                      FileId{status.st_dev, status.st_ino} == *flush.file);
    const bool flushed = same && fsync(file) == 0;
    close(file);
    return flushed;
}

}  // namespace engine
