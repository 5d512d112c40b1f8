// A desk in a process of its own, which the soak can kill at any moment.
#pragma once

#include "soak/firm.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace emissor::soak {

class DeskProcess {
public:
    /// Starts this program as "--desk DIR HOST SERIAL" followed by the arguments, for the firm; what it says of its
    /// failures goes to the log file. The password reaches it on its standard input, not on its command line.
    DeskProcess(const FirmPlace& firm, const std::vector<std::string>& arguments, std::string logFile);
    /// Starts this program with the arguments. The secret is the first line of its standard input, which stays open
    /// for what it is told afterwards.
    DeskProcess(const std::vector<std::string>& arguments, const std::string& secret, std::string logFile);
    /// Kills it, unless it was already reaped.
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    /// One line on its standard input.
    void Tell(const std::string& line);
    /// The next line that it writes on its standard output. Raises when it ends first.
    std::string ReadLine();
    /// Until the desk says "ready". Raises when it ends first.
    void WaitUntilReady();
    /// SIGKILL, and waits for it. False when it had already ended by itself.
    bool Kill();
    /// Once it ended: the lines that it wrote and that were not read.
    std::vector<std::string> UnreadLines();
    /// What it wrote to its log.
    std::string Errors() const;

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string log_;
};

} // namespace emissor::soak
