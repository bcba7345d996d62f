#include <platform/Shell.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {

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

}  // namespace platform
