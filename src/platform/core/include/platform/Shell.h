// Handing an address or a file to another program. No shell is involved: what is handed over is always one argument.
#pragma once

#include <platform/Result.h>

#include <string>

namespace platform {

// Starts `program` (a name on the PATH, or a path) on the address and does not wait for it. An address that is empty
// or would read as an option gives E_INVALIDARG.
[[nodiscard]] CORVATH_API HRESULT OpenUrl(const std::string& address, const std::string& program = "xdg-open");

// Starts `program` with the one argument and does not wait for it. A program that cannot be run is a failure.
[[nodiscard]] CORVATH_API HRESULT StartProgram(const std::string& program, const std::string& argument);

}  // namespace platform
