// Handing an address to another program. No shell is involved: the address is always one argument.
#pragma once

#include <platform/Result.h>

#include <chrono>
#include <functional>
#include <string>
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

// Starts a program as StartProgram does, and watches it for `watch`: when it exits with a code other than 0 within that
// time, `onFailure` is called on a thread of its own. What the program writes to its standard error still reaches ours.
[[nodiscard]] CORVATH_API HRESULT StartWatchedProgram(std::vector<std::string> arguments,
                                                      std::chrono::milliseconds watch,
                                                      std::function<void(tEarlyFailure)> onFailure);

}  // namespace platform
