// A desk in a process of its own, which the soak can kill at any moment.
#pragma once

#include "soak/firm.h"

#include <sys/types.h>

#include <string>

namespace emissor::soak {

class DeskProcess {
public:
    /// Starts this program as the desk of the firm, numbering its documents from `first`; what it says of its
    /// failures goes to the log file. The password reaches it on its standard input, not on its command line.
    DeskProcess(const FirmPlace& firm, int first, std::string logFile);
    /// Kills it, unless it was already reaped.
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    /// Until the desk has set itself up. Raises when it ends first.
    void WaitUntilReady();
    /// SIGKILL, and waits for it. False when it had already ended by itself.
    bool Kill();
    /// What it wrote to its log.
    std::string Errors() const;

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string log_;
};

} // namespace emissor::soak
