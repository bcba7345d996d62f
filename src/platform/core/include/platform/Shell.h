// Handing an address to another program. No shell is involved: the address is always one argument.
#pragma once

#include <platform/Result.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Starts `program` (a name on the PATH, or a path) on the address and does not wait for it. An address that is empty
// or would read as an option gives E_INVALIDARG.
[[nodiscard]] CORVATH_API HRESULT OpenUrl(const std::string& address, const std::string& program = "xdg-open");

// Starts a program, the first of the arguments, and does not wait for it. Each argument reaches it as it is.
[[nodiscard]] CORVATH_API HRESULT StartProgram(std::vector<std::string> arguments);

// How a program ended that failed soon after it started.
struct tEarlyFailure {
    int exitCode = 0;
    std::string errors;  // the first lines that it wrote to its standard error
};

// The watch over a program that StartWatchedProgram started. Once it is gone the failure is not told any more, and a
// telling under way has ended, so that what `onFailure` reaches may go too: a watch ends with its owner, not the
// program.
class CORVATH_API ProgramWatch {
public:
    class Gate;  // what the watching thread and the watch share

    ProgramWatch() = default;
    explicit ProgramWatch(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
    ProgramWatch(ProgramWatch&& other) noexcept = default;
    // The watch that is replaced ends.
    ProgramWatch& operator=(ProgramWatch other) noexcept {
        std::swap(m_gate, other.m_gate);
        return *this;
    }
    ~ProgramWatch();

    // Whether there is nothing more to tell: the time has passed, or the failure has been told.
    bool IsOver() const;

private:
    std::shared_ptr<Gate> m_gate;
};

// Starts a program as StartProgram does, and watches it for `watch`: when it exits with a code other than 0 within that
// time, `onFailure` is called on a thread of its own, unless `watching` has gone by then. What the program writes to
// its standard error still reaches ours.
[[nodiscard]] CORVATH_API HRESULT StartWatchedProgram(std::vector<std::string> arguments,
                                                      std::chrono::milliseconds watch,
                                                      std::function<void(tEarlyFailure)> onFailure,
                                                      ProgramWatch& watching);

}  // namespace platform
