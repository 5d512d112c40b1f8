/*
 * Starts each message on its own thread and brings its failure back to the user-interface thread.
 * A finished send posts a job that asks the outbox to show what has ended; if the outbox is gone
 * by then, the job turns to the orphans that the destructor handed over. Each failure is taken
 * from its thread once, so it does not matter which path gets there first.
 */
#include "sefaz/mail/outbox.h"

#include "sefaz/mail/send_mail_thread.h"

#include <utility>

namespace emissor::sefaz {
namespace {

/// The sends whose outbox was destroyed before they ended, with where each failure goes. User-interface thread only.
class Orphans {
public:
    struct Orphan {
        std::shared_ptr<TSendMailThread> thread;
        std::function<void(const std::string& text)> report;
    };

    static void Adopt(std::vector<std::shared_ptr<TSendMailThread>> threads,
                      const std::function<void(const std::string& text)>& report) {
        // Every orphan gets its own copy of the report function, because the hooks it came from
        // are destroyed with the outbox.
        for (auto& thread : threads)
            All().push_back({std::move(thread), report});
        // Some sends may have ended before they were adopted, and without PostToUserInterface no
        // job would come to report them.
        ReportEnded();
    }

    /// The ended sends leave, and their failures are reported; the others go on.
    static void ReportEnded() {
        // Ended sends are moved out of the shared list before any report runs, so a report that
        // leads back here cannot disturb the loop or meet the same send twice.
        std::vector<Orphan> ended;
        std::erase_if(All(), [&](Orphan& orphan) {
            if (!orphan.thread->Finished())
                return false;
            ended.push_back(std::move(orphan));
            return true;
        });
        for (const Orphan& orphan : ended)
            if (const auto failure = orphan.thread->TakeFailure())
                orphan.report(*failure);
    }

private:
    static std::vector<Orphan>& All() {
        static std::vector<Orphan> all;
        return all;
    }
};

} // namespace

Outbox::~Outbox() {
    // Comes first, so that a job still in the queue finds its weak pointer expired and does not
    // touch an outbox under destruction.
    self_.reset();
    if (Hooks.ReportAfterClose)
        Orphans::Adopt(std::exchange(threads_, {}), Hooks.ReportAfterClose);
    else
        ShowFailures(true);
}

void Outbox::Send(platform::SmtpAccount account, platform::EncodedMail mail, bool wait) {
    // Shows failures of earlier sends. Without PostToUserInterface this is where they surface
    // while the outbox lives.
    ShowFailures(false);
    const auto showOutcome = [outbox = std::weak_ptr(self_)] {
        if (const auto alive = outbox.lock())
            (*alive)->ShowFailures(false);
        else
            Orphans::ReportEnded();
    };
    const auto thread =
        TSendMailThread::Start(std::move(account), std::move(mail), [post = Hooks.PostToUserInterface, showOutcome] {
            if (post)
                post(showOutcome);
        });
    threads_.push_back(thread);
    if (!wait)
        return;

    // The local pointer keeps the thread object alive here, even when a job run by ProcessMessages
    // has already taken it out of threads_.
    while (!thread->Finished()) {
        sleeper_(std::chrono::seconds(1));
        if (Hooks.ProcessMessages)
            Hooks.ProcessMessages();
    }
    ShowFailures(false);
}

// With `waitForAll` unfinished sends are taken too, and TakeFailure then blocks until each ends.
// When ShowError is unset the failure stays in the thread object, whose destructor writes it to
// standard error.
void Outbox::ShowFailures(bool waitForAll) {
    std::vector<std::shared_ptr<TSendMailThread>> ended;
    std::erase_if(threads_, [&](const auto& thread) {
        const bool ends = waitForAll || thread->Finished();
        if (ends)
            ended.push_back(thread);
        return ends;
    });
    // An error box runs the event loop, during which the outbox may be used again or destroyed.
    if (const auto show = Hooks.ShowError)
        for (const auto& thread : ended)
            if (const auto failure = thread->TakeFailure())
                show(*failure);
}

} // namespace emissor::sefaz
