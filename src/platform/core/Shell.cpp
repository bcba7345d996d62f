#include <platform/Shell.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {

HRESULT OpenUrl(const std::string& address, const std::string& program) {
    if (address.empty() || address.starts_with('-')) return E_INVALIDARG;
    return StartProgram(program, address);
}

HRESULT StartProgram(const std::string& program, const std::string& given) {
    std::string name = program;
    std::string argument = given;
    char* const arguments[] = {name.data(), argument.data(), nullptr};
    pid_t child = 0;
    errno = ::posix_spawnp(&child, name.c_str(), nullptr, nullptr, arguments, environ);
    if (errno != 0) return LastSystemResult();
    // Somebody has to collect the child when it ends.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return S_OK;
}

}  // namespace platform
