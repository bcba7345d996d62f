// Handing an address to another program. No shell is involved: the address is always one argument.
#pragma once

#include <platform/Result.h>

#include <string>
#include <vector>

namespace platform {

// Starts `program` (a name on the PATH, or a path) on the address and does not wait for it. An address that is empty
// or would read as an option gives E_INVALIDARG.
[[nodiscard]] CORVATH_API HRESULT OpenUrl(const std::string& address, const std::string& program = "xdg-open");

// Starts a program, the first of the arguments, and does not wait for it. Each argument reaches it as it is.
[[nodiscard]] CORVATH_API HRESULT StartProgram(std::vector<std::string> arguments);

}  // namespace platform
