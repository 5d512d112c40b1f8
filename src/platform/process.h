// Running other programs. They get an argument list, never a shell.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace emissor::platform {

struct EProcessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProcessResult {
    int exitStatus = 0; ///< 128 plus the signal's number when a signal ended the program
    std::string output;
    std::string errors;
};

/// Runs the first argument, looked up on PATH when it holds no slash, and waits for it. It inherits this process's
/// environment but for the variables named in `withheld`, such as those that hold a password. Raises EProcessError
/// when it cannot be started.
ProcessResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& withheld = {});

} // namespace emissor::platform
