// Makes what an update wrote last through a crash of the system, file by file and folder by folder, rather than with a
// flush of the whole file system, which would wait for every other program's unwritten data too. Each flush waits for
// the disk, but flushes that are under way at once share its waits, so they are issued together, from threads of their
// own: many cost about as much as one. And a file's content may go to the disk as soon as it is written, ahead of its
// flush, which then has only the file system's own records left to wait for.
#pragma once

#include <platform/Files.h>
#include <platform/Types.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// A file, whatever its names.
using FileId = platform::FileIdentity;

class cFlusher : platform::NonCopyable {
public:
    // The most flushes under way at once. Each thread holds one open file at a time, and there are no more than
    // `kOpen` copies of files that are written ahead. Fewer of both where the process may open few files: the flushes
    // take no more than a quarter of those.
    static constexpr std::size_t kAtOnce = 128;
    static constexpr std::size_t kOpen = 64;

    cFlusher();
    // Waits for what was handed in.
    ~cFlusher();

    // Begins to write what the open file holds to the disk, without waiting for it, and without flushing it.
    void WriteAhead(int file);
    // Flushes the file at the path, which must be that file: a link there is not followed.
    void AddFile(const std::string& path, FileId file);
    // Flushes the folder. A folder that is missing has nothing to flush.
    void AddFolder(const std::string& folder);
    // Waits for every flush handed in so far. False when one of them failed since the last wait; then `failed` names
    // the first, where it is given and still empty.
    [[nodiscard]] bool Wait(std::string* failed = nullptr);

private:
    struct tFlush {
        std::string path;
        std::optional<FileId> file;  // nothing for a folder
        int ahead = -1;              // instead, a copy of a file to write ahead, and close
    };

    void Hand(tFlush flush);
    void Work();
    static bool Flush(const tFlush& flush);

    std::mutex m_mutex;
    std::condition_variable m_work;  // for the threads: a flush is waiting, or they are to stop
    std::condition_variable m_done;  // for the callers: a flush ended
    std::deque<tFlush> m_waiting;
    std::size_t m_underWay = 0;
    std::size_t m_idle = 0;   // threads that wait for work
    std::size_t m_ahead = 0;  // copies of files waiting to be written ahead
    std::size_t m_atOnce;     // at most kAtOnce
    std::size_t m_open;       // at most kOpen
    bool m_stopping = false;
    std::optional<std::string> m_firstFailed;
    std::vector<std::jthread> m_workers;
};

}  // namespace engine
