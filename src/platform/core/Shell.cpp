#include <platform/Shell.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include "FileDescriptor.h"

namespace platform {

class ProgramWatch::Gate {
public:
    // Waits while the failure is being told.
    void Close() {
        const std::scoped_lock lock(m_mutex);
        m_open = false;
    }
    bool IsOpen() {
        const std::scoped_lock lock(m_mutex);
        return m_open;
    }
    // Tells the failure unless the watch has ended, and ends it.
    void Tell(const std::function<void(tEarlyFailure)>& onFailure, tEarlyFailure failure) {
        const std::scoped_lock lock(m_mutex);
        if (std::exchange(m_open, false)) onFailure(std::move(failure));
    }

private:
    std::mutex m_mutex;
    bool m_open = true;
};

namespace {

// Of a program's error output, what is kept for the one who watches it.
constexpr std::size_t kKeptLines = 5;
constexpr std::size_t kKeptBytes = 2000;

// Spawns the program with its standard error in a pipe, and gives the pipe's end to read.
HRESULT Spawn(std::vector<std::string>& arguments, pid_t& child, int& errors) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return LastSystemResult();
    FileDescriptor reading(ends[0]), writing(ends[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, writing.Get(), STDERR_FILENO);
    std::vector<char*> vector;
    for (std::string& argument : arguments) vector.push_back(argument.data());
    vector.push_back(nullptr);
    errno = ::posix_spawnp(&child, vector[0], &actions, nullptr, vector.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (errno != 0) return LastSystemResult();
    errors = reading.Release();
    return S_OK;
}

// Keeps the first lines of a program's error output, and passes all of it on to ours.
class ErrorOutput {
public:
    enum class Flow { Read, Empty, End };

    Flow ReadFrom(int descriptor) {
        char buffer[4096];
        ssize_t read = 0;
        do {
            read = ::read(descriptor, buffer, sizeof buffer);
        } while (read < 0 && errno == EINTR);
        if (read < 0 && errno == EAGAIN) return Flow::Empty;
        if (read <= 0) return Flow::End;
        const std::string_view piece(buffer, static_cast<std::size_t>(read));
        Keep(piece);
        std::ignore = ::write(STDERR_FILENO, piece.data(), piece.size());
        return Flow::Read;
    }

    std::string Take() {
        if (m_kept.ends_with('\n')) m_kept.pop_back();
        return std::move(m_kept);
    }

private:
    void Keep(std::string_view piece) {
        while (!piece.empty() && m_lines < kKeptLines && m_kept.size() < kKeptBytes) {
            const std::size_t end = std::min({piece.find('\n'), piece.size(), kKeptBytes - m_kept.size()});
            m_kept.append(piece.substr(0, end));
            piece.remove_prefix(end);
            if (piece.starts_with('\n')) {
                if (++m_lines < kKeptLines) m_kept += '\n';
                piece.remove_prefix(1);
            }
        }
    }

    std::string m_kept;
    std::size_t m_lines = 0;
};

// Runs until the program has ended and its error output is closed, which a program that it started may keep open
// longer: it would be stopped the moment it wrote to a pipe that nobody reads.
void Watch(pid_t child, FileDescriptor errors, std::chrono::milliseconds watch,
           const std::function<void(tEarlyFailure)>& onFailure, ProgramWatch::Gate& gate) {
    using Flow = ErrorOutput::Flow;
    // Our own error output may be a pipe that nobody reads any more, which must not end the process.
    sigset_t brokenPipe;
    ::sigemptyset(&brokenPipe);
    ::sigaddset(&brokenPipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + watch;
    const FileDescriptor ending(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));  // the header lacks C linkage
    ErrorOutput output;
    const bool watched = ending.Get() >= 0;  // else the end is only waited for
    bool ended = false;
    while (errors.Get() >= 0 || (watched && !ended)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) gate.Close();
        const bool waitsForEnd = watched && !ended;
        pollfd waiting[] = {{errors.Get(), POLLIN, 0}, {waitsForEnd ? ending.Get() : -1, POLLIN, 0}};
        const int timeout = waitsForEnd && left.count() > 0 ? static_cast<int>(left.count()) : -1;
        if (::poll(waiting, std::size(waiting), timeout) < 0 && errno != EINTR) break;
        if (waiting[0].revents != 0 && output.ReadFrom(errors.Get()) == Flow::End) errors.Close();
        if (!waitsForEnd || waiting[1].revents == 0) continue;

        int status = 0;
        ::waitpid(child, &status, 0);
        ended = true;
        if (left.count() <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 0) {
            gate.Close();
            continue;
        }
        // What it wrote just before it ended may still be waiting.
        ::fcntl(errors.Get(), F_SETFL, O_NONBLOCK);
        Flow flow = Flow::Read;
        while (errors.Get() >= 0 && (flow = output.ReadFrom(errors.Get())) == Flow::Read) {
        }
        if (flow == Flow::End) errors.Close();
        gate.Tell(onFailure, {WEXITSTATUS(status), output.Take()});
    }
    gate.Close();
    if (!ended) ::waitpid(child, nullptr, 0);
}

}  // namespace

HRESULT OpenUrl(const std::string& address, const std::string& program) {
    if (address.empty() || address.starts_with('-')) return E_INVALIDARG;
    return StartProgram({program, address});
}

HRESULT StartProgram(std::vector<std::string> arguments) {
    if (arguments.empty()) return E_INVALIDARG;
    std::vector<char*> vector;
    for (std::string& argument : arguments) vector.push_back(argument.data());
    vector.push_back(nullptr);
    pid_t child = 0;
    errno = ::posix_spawnp(&child, vector[0], nullptr, nullptr, vector.data(), environ);
    if (errno != 0) return LastSystemResult();
    // Somebody has to collect the child when it ends.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return S_OK;
}

ProgramWatch::~ProgramWatch() {
    if (m_gate) m_gate->Close();
}

bool ProgramWatch::IsOver() const {
    return !m_gate || !m_gate->IsOpen();
}

HRESULT StartWatchedProgram(std::vector<std::string> arguments, std::chrono::milliseconds watch,
                            std::function<void(tEarlyFailure)> onFailure, ProgramWatch& watching) {
    if (arguments.empty()) return E_INVALIDARG;
    pid_t child = 0;
    int errors = -1;
    if (const HRESULT result = Spawn(arguments, child, errors); Failed(result)) return result;
    auto gate = std::make_shared<ProgramWatch::Gate>();
    std::thread([child, output = FileDescriptor(errors), watch, onFailure = std::move(onFailure), gate]() mutable {
        Watch(child, std::move(output), watch, onFailure, *gate);
    }).detach();
    watching = ProgramWatch(std::move(gate));
    return S_OK;
}

}  // namespace platform
