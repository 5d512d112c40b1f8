/*
 * Runs this same program again as a child, with pipes for its standard input and output and a log
 * file for its errors. The constructor spawns it and sends the secret as the first line; after
 * that Tell writes, ReadLine reads, and Kill ends and reaps it. A pid_ of -1 means there is no
 * child left to kill, and an input_ of -1 makes Tell do nothing. UnreadLines reads to the end of
 * the output, so it would block while the child still lives.
 */
#include "soak/desk_process.h"

#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace emissor::soak {
namespace {

std::string SelfPath() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    // readlink adds no terminating zero, so the returned length decides where the path ends.
    if (length <= 0)
        throw std::runtime_error("This program cannot find its own file.");
    return {path.data(), static_cast<std::size_t>(length)};
}

} // namespace

DeskProcess::DeskProcess(const FirmPlace& firm, const std::vector<std::string>& extra, std::string logFile)
    : DeskProcess(
          [&] {
              std::vector<std::string> arguments{"--desk", firm.folder, firm.authorityHost, firm.certificateSerial};
              arguments.insert(arguments.end(), extra.begin(), extra.end());
              return arguments;
          }(),
          firm.password, std::move(logFile)) {
    ::close(input_);
    // With the input closed, the desk reads the end of its input right after the password.
    input_ = -1;
}

DeskProcess::DeskProcess(const std::vector<std::string>& extra, const std::string& secret, std::string logFile)
    : log_(std::move(logFile)) {
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the pipe ends out of spawned processes, where a stray copy would hold back
    // the end of file. The copies that dup2 makes as 0 and 1 do not carry the flag.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("No pipe for the desk.");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const std::string self = SelfPath();
    std::vector<std::string> arguments{self};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The pointers lead into arguments, which must stay unchanged until posix_spawn has returned.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int failed = ::posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    output_ = output[0];
    input_ = input[1];
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("The desk could not be started.");
    }
    Tell(secret);
}

// A write may take only part of the line, so the loop goes on from there; a failed write ends it
// silently.
void DeskProcess::Tell(const std::string& line) {
    const std::string whole = line + "\n";
    std::size_t done = 0;
    while (input_ >= 0 && done < whole.size()) {
        const ssize_t written = ::write(input_, whole.data() + done, whole.size() - done);
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
}

DeskProcess::~DeskProcess() {
    Kill();
    if (input_ >= 0)
        ::close(input_);
    if (output_ >= 0)
        ::close(output_);
}

std::string DeskProcess::ReadLine() {
    std::string line;
    char byte = 0;
    // Reads byte by byte, so nothing beyond the newline is taken and UnreadLines finds the rest.
    while (::read(output_, &byte, 1) == 1) {
        if (byte == '\n')
            return line;
        line += byte;
    }
    Kill();
    throw std::runtime_error("The desk ended before it said what was expected: " + Errors());
}

void DeskProcess::WaitUntilReady() {
    while (ReadLine() != "ready") {
    }
}

bool DeskProcess::Kill() {
    if (pid_ < 0)
        return false;
    ::kill(pid_, SIGKILL);
    // A child that ended by itself stays unreaped until this call, and its status then shows no
    // SIGKILL.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> DeskProcess::UnreadLines() {
    std::vector<std::string> lines(1);
    char byte = 0;
    while (::read(output_, &byte, 1) == 1) {
        if (byte == '\n')
            lines.emplace_back();
        else
            lines.back() += byte;
    }
    // "a\nb" gives "a" and "b", while "a\n" gives just "a": the empty rest after the last newline
    // is dropped.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string DeskProcess::Errors() const {
    return platform::FileExists(log_) ? platform::ReadFile(log_) : std::string();
}

} // namespace emissor::soak
