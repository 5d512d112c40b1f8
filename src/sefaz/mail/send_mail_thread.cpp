/*
 * Runs one SMTP send on a thread and keeps the text of its failure until someone takes it. Send
 * stores the failure before it raises the finished flag, and readers join the thread before they
 * touch the failure, so that field needs no lock. A list of weak pointers lets the end of the
 * program wait for sends that are still running.
 */
#include "sefaz/mail/send_mail_thread.h"

#include "platform/net/connection.h"

#include <fmt/core.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace emissor::sefaz {
namespace {

/// A host may unload the plug-in, or end, without having closed the window that owns the component.
class ThreadsAtExit {
public:
    static void Add(const std::shared_ptr<TSendMailThread>& thread) {
        // Runs before the static below is built. Statics are destroyed in reverse order, so any
        // that this call creates outlive the wait in the destructor.
        platform::StartNetworking();
        static ThreadsAtExit all;
        // Forgets the sends that are already gone, which keeps the list from growing with every
        // message.
        std::erase_if(all.threads_, [](const auto& other) { return other.expired(); });
        all.threads_.push_back(thread);
    }

    ~ThreadsAtExit() {
        for (const auto& entry : threads_)
            if (const auto thread = entry.lock())
                thread->Close();
    }

private:
    std::vector<std::weak_ptr<TSendMailThread>> threads_;
};

} // namespace

std::shared_ptr<TSendMailThread> TSendMailThread::Start(platform::SmtpAccount account, platform::EncodedMail mail,
                                                        std::function<void()> onFinished) {
    std::shared_ptr<TSendMailThread> sender(new TSendMailThread);
    ThreadsAtExit::Add(sender);
    // The thread holds a plain pointer on purpose: with a shared one, the last release could
    // happen on the thread itself, which would then try to join itself. The pointer stays valid
    // because the destructor joins first.
    sender->thread_ = std::thread([self = sender.get(), account = std::move(account), mail = std::move(mail),
                                   onFinished = std::move(onFinished)] {
        self->Send(account, mail);
        onFinished();
    });
    return sender;
}

TSendMailThread::~TSendMailThread() {
    Close();
}

void TSendMailThread::Send(const platform::SmtpAccount& account, const platform::EncodedMail& mail) {
    try {
        platform::SendSmtp(account, mail);
    } catch (const platform::ESmtpError& error) {
        failure_ = fmt::format("SMTP ERROR: {}:{}", error.step, error.reason);
    } catch (const std::exception& error) {
        failure_ = error.what();
    }
    finished_ = true;
}

std::optional<std::string> TSendMailThread::TakeFailure() {
    // The join also waits for `onFinished`, so that function must not wait for the user-interface
    // thread. A second call finds nothing to join and returns no failure.
    if (thread_.joinable())
        thread_.join();
    return std::exchange(failure_, std::nullopt);
}

void TSendMailThread::Close() {
    if (const auto failure = TakeFailure())
        std::fprintf(stderr, "%s\n", failure->c_str());
}

} // namespace emissor::sefaz
