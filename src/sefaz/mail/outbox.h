// The messages that a component has in flight, and the way their failures take to the user.
#pragma once

#include "platform/net/smtp.h"
#include "platform/time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace emissor::sefaz {

class TSendMailThread;

/// What threaded mail needs of the user interface. Any of them may be left unset.
struct MailHooks {
    /// Shows a failure, on the user-interface thread. It may be called while the component is being destroyed, so it
    /// must not depend on the window that owns it.
    std::function<void(const std::string& text)> ShowError;
    /// Called on a mail thread: queues the job for the user-interface thread and returns without waiting. The job is
    /// harmless when it is dropped or runs late. Without this hook a failure is shown at the next send, or at the end.
    std::function<void(std::function<void()> job)> PostToUserInterface;
    /// Lets the user interface handle its pending events while a caller waits.
    std::function<void()> ProcessMessages;
};

class Outbox {
public:
    MailHooks Hooks;

    explicit Outbox(platform::Sleeper sleeper = platform::Sleep) : sleeper_(std::move(sleeper)) {}
    /// Waits for what is still in flight, and shows the failures.
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    /// Sends in a thread of its own. A failure is shown, never raised.
    void Send(platform::SmtpAccount account, platform::EncodedMail mail, bool wait);

private:
    void ShowFailures(bool waitForAll);

    platform::Sleeper sleeper_;
    std::vector<std::shared_ptr<TSendMailThread>> threads_;
    /// Lets a queued job see whether the outbox still exists.
    std::shared_ptr<Outbox*> self_ = std::make_shared<Outbox*>(this);
};

} // namespace emissor::sefaz
