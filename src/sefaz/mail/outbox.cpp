#include "sefaz/mail/outbox.h"

#include "sefaz/mail/send_mail_thread.h"

namespace emissor::sefaz {

Outbox::~Outbox() {
    self_.reset();
    ShowFailures(true);
}

void Outbox::Send(platform::SmtpAccount account, platform::EncodedMail mail, bool wait) {
    ShowFailures(false);
    const auto showOutcome = [outbox = std::weak_ptr(self_)] {
        if (const auto alive = outbox.lock())
            (*alive)->ShowFailures(false);
    };
    const auto thread =
        TSendMailThread::Start(std::move(account), std::move(mail), [post = Hooks.PostToUserInterface, showOutcome] {
            if (post)
                post(showOutcome);
        });
    threads_.push_back(thread);
    if (!wait)
        return;

    while (!thread->Finished()) {
        sleeper_(std::chrono::seconds(1));
        if (Hooks.ProcessMessages)
            Hooks.ProcessMessages();
    }
    ShowFailures(false);
}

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
