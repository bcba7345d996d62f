#include <support/Files.h>
#include <support/Processes.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace test {

ProcessOutcome RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup) {
    const platform::TemporaryFolder streams;
    const std::string output = streams / "output";
    const std::string errors = streams / "errors";
    const auto given = [&](int theirs) {
        return std::ranges::any_of(setup.descriptors,
                                   [&](const auto& descriptor) { return descriptor.second == theirs; });
    };
    posix_spawn_file_actions_t redirections;
    posix_spawn_file_actions_init(&redirections);
    if (!given(STDOUT_FILENO)) {
        posix_spawn_file_actions_addopen(&redirections, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT, 0600);
    }
    if (!given(STDERR_FILENO)) {
        posix_spawn_file_actions_addopen(&redirections, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT, 0600);
    }
    for (const auto& [ours, theirs] : setup.descriptors) {
        if (ours < 0) {
            posix_spawn_file_actions_addclose(&redirections, theirs);
        } else {
            posix_spawn_file_actions_adddup2(&redirections, ours, theirs);
        }
    }
    if (!setup.folder.empty()) posix_spawn_file_actions_addchdir_np(&redirections, setup.folder.c_str());

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &redirections, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&redirections);
    if (error != 0) throw std::system_error(error, std::generic_category(), arguments[0]);

    int status = 0;
    waitpid(child, &status, 0);
    const auto read = [](const std::string& path) { return std::filesystem::exists(path) ? ReadFile(path) : ""; };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read(output), read(errors)};
}

}  // namespace test
