/*
 * Starts a program, waits until it ends, and returns its exit status with what it wrote. The child
 * writes into files of a temporary folder, which are read only after the wait, while the folder
 * object is still alive.
 */
#include "platform/process.h"

#include "platform/files.h"

#include <fmt/core.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace emissor::platform {
namespace {

/// This process's variables, without those named.
std::vector<char*> EnvironmentWithout(const std::vector<std::string>& withheld) {
    // These pointers lead into `environ` itself, so the list holds only as long as the environment
    // is not changed.
    std::vector<char*> kept;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable = *entry;
        // Whole names are compared: withholding "PASS" leaves "PASSWORD=x" in place.
        const std::string_view name = variable.substr(0, variable.find('='));
        if (std::ranges::find(withheld, name) == withheld.end())
            kept.push_back(*entry);
    }
    kept.push_back(nullptr);
    return kept;
}

} // namespace

ProcessResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& withheld) {
    const auto failure = [&](int error) {
        return EProcessError(fmt::format("Não foi possível executar \"{}\": {}", arguments.at(0),
                                         std::generic_category().message(error)));
    };
    // The argument pointers borrow from `arguments`, and the null after them marks the end of the
    // list.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // Files, unlike pipes, cannot fill up and stall a talkative program.
    const TemporaryFolder folder;
    const std::string output = folder.Path("output");
    const std::string errors = folder.Path("errors");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input finds the end at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<char*> environment = EnvironmentWithout(withheld);
    pid_t child = 0;
    // The error comes back as the result, not in errno.
    const int error = posix_spawnp(&child, arguments.at(0).c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw failure(error);

    int status = 0;
    // A signal handled by this process may interrupt the wait, which is then simply repeated.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw failure(errno);
    // An exit with 3 gives 3; an end by signal 9 gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(output), ReadFile(errors)};
}

} // namespace emissor::platform
