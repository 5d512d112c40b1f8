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
    /// Shows a failure, on the user-interface thread. Without ReportAfterClose it may be called while the component is
    /// being destroyed, so it must not depend on the window that owns it.
    std::function<void(const std::string& text)> ShowError;
    /// Keeps the failure of a send that ends after the component was destroyed, on the user-interface thread, where
    /// no window of the component is left to show it. With it, destroying the component neither waits for the sends in
    /// flight nor shows anything: they go on by themselves and end here, or in the standard error stream when the
    /// program ends first. Without it, destroying the component waits for them and shows their failures.
    std::function<void(const std::string& text)> ReportAfterClose;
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
    /// Hands what is still in flight to ReportAfterClose, or waits for it and shows the failures.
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
