// Sends one message in the background.
#pragma once

#include "platform/net/smtp.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace emissor::sefaz {

/// Apart from the function given to Start, everything here is for the user-interface thread.
class TSendMailThread {
public:
    /// `onFinished` is called on the new thread when the outcome is known. Neither unloading the library nor ending
    /// the program cuts the send short: both wait for it.
    static std::shared_ptr<TSendMailThread> Start(platform::SmtpAccount account, platform::EncodedMail mail,
                                                  std::function<void()> onFinished);
    ~TSendMailThread();

    bool Finished() const { return finished_; }
    /// Waits for the end, and gives the text of the failure to the first who asks.
    std::optional<std::string> TakeFailure();
    /// Waits for the end. A failure that nobody has taken goes to the standard error stream, the last place left.
    void Close();

private:
    TSendMailThread() = default;
    void Send(const platform::SmtpAccount& account, const platform::EncodedMail& mail);

    std::optional<std::string> failure_;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

} // namespace emissor::sefaz
