/*
 * Sends mail through the component to a sandbox SMTP server on the local machine, then compares
 * what arrived with what was stored. The fixture supplies a working set of parameters and records
 * status changes and displayed errors; a test alters the parameters before it sends. Sending runs
 * either on the caller's thread, where a failure is raised, or on another, where it comes back
 * through the hooks. Holding the server keeps a message in flight while a test looks at the
 * component or closes it.
 */
#include "core/digits.h"
#include "fixtures/sample_note.h"
#include "platform/text.h"
#include "sandbox/mail/mail_server.h"
#include "sefaz/nfe/component.h"
#include "sefaz/security/firm_fixture.h"

#include <fmt/core.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace emissor::sefaz {
namespace {

using namespace testing;
using sandbox::MailServer;

/// Leaves a file where a real printer leaves its PDF.
class FilePrinter : public TDANFEPrinter {
    // The Id starts with letters, so keeping its digits gives the bare key, which is how the
    // attachment is named.
    void PrintDANFEPDF(const core::TNFe* note) override { Write(core::KeepDigits(note->infNFe.ID) + "-nfe.pdf"); }
    // A fixed name, which matches the event Id ID110110123 that the event test sets.
    void PrintEventPDF(const core::TNFe*) override { Write("110110123-procEventoNFe.pdf"); }
    void Write(const std::string& name) { platform::WriteFileWhole(GetPathPDF() + name, "%PDF"); }
};

// The order of the members matters. The server comes before the parameters that read its port and
// password, and the component comes last, so it is destroyed first, while the server and the
// vectors that its hooks write to still exist.
class Mail : public FirmFixture {
protected:
    Mail() {
        component->Configuracoes.Geral.PathSalvar = folder.Path();
        component->OnStatusChange = [this](TNFeComponent& sender) { statuses.push_back(sender.Status()); };
        // The thread's id is taken while the fixture is built, on the test's own thread, so an
        // error shown from a sending thread fails here.
        component->Mail.Hooks.ShowError = [this, userInterface = std::this_thread::get_id()](const std::string& text) {
            EXPECT_EQ(std::this_thread::get_id(), userInterface);
            shown.push_back(text);
        };
    }

    /// An authorised note as another program stored it, in a form that our writer would not repeat.
    std::string StoreAuthorisedNote() {
        NotaFiscal& note = component->NotasFiscais.NewItem();
        note.NFe = test::SampleNote();
        // The raw accents and the reference &#38; go in before signing, so the signature covers
        // them. Writing the note again from its record would give other bytes, and a comparison
        // with the stored text would notice.
        const std::string xml = Signed(platform::ReplaceAll(note.RootElement(), "<natOp>", "<natOp>Ação  &#38; "));
        const std::string stored = fmt::format(
            R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc xmlns="{}" versao="2.00">{}<protNFe versao="2.00">)"
            "<infProt><chNFe>{}</chNFe><nProt>135150000000001</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>",
            core::kNFeNamespace, xml, note.Key());
        platform::WriteFileWhole(folder.Path("stored.xml"), stored);
        // Empties the list, so that a test has to load the note from the file. The reference to
        // the note ends here, after its key has been used.
        component->NotasFiscais.clear();
        return stored;
    }

    // What one sending leaves behind, whether it succeeds or fails: the status is raised once and
    // put back once.
    const std::vector<TNFeProcessStatus> kMailingThenIdle{TNFeProcessStatus::nsEmail, TNFeProcessStatus::nsIdle};
    std::vector<TNFeProcessStatus> statuses;
    std::vector<std::string> shown;
    MailServer server{authority.IssueServer(), folder.Path("mail")};
    MailParameters mail{.host = "127.0.0.1",
                        .port = std::to_string(server.Port()),
                        .user = MailServer::kUser,
                        .password = server.Password(),
                        .from = "nfe@firma.test",
                        .to = "cliente@loja.test",
                        .subject = "NF-e Emitida por Confecções Sul",
                        .sendPDF = true,
                        .readReceipt = true,
                        .TLS = true};
    // The component trusts the root that issued the server's certificate, and its waits yield the
    // processor rather than sleep.
    std::unique_ptr<TNFeComponent> component = std::make_unique<TNFeComponent>(
        Surroundings{.installation = {.extraRootsFile = rootFile}, .sleeper = [](auto) { std::this_thread::yield(); }});
};

TEST_F(Mail, OfANoteCarriesItsSignedBytesWithTheProtocolAndItsDanfe) {
    const std::string stored = StoreAuthorisedNote();
    component->NotasFiscais.AddFromXmlFile(folder.Path("stored.xml"));
    NotaFiscal& note = component->NotasFiscais.ItemAt(0);
    // No printer is set yet, so this message carries the XML alone although sendPDF is on.
    note.SendByEmail(mail);
    EXPECT_EQ(statuses, kMailingThenIdle);

    FilePrinter printer;
    component->SetDANFE(&printer);
    // A file of the caller's own goes between the note's XML and its PDF.
    mail.attachments = {rootFile};
    note.SendByEmail(mail);

    const auto received = server.Messages();
    const std::string key = note.Key();
    ASSERT_EQ(received.size(), 2u);
    ASSERT_THAT(received[0].attachments, ElementsAre(Pair(key + "-nfe.xml", stored)));
    EXPECT_TRUE(Verifies(received[0].attachments[0].second));
    // Joined, the two headers are checked at once: both are empty although readReceipt is set. The
    // messages sent in a thread below do ask for the receipt.
    EXPECT_EQ(received[0].Header("Reply-To") + received[0].Header("Disposition-Notification-To"), "");
    EXPECT_THAT(received[1].attachments, ElementsAre(Key(key + "-nfe.xml"), Key("root.pem"), Key(key + "-nfe.pdf")));
}

TEST_F(Mail, OfAnEventGoesInAThreadWhileAWaitingCallerKeepsTheWindowsAlive) {
    FilePrinter printer;
    component->SetDANFE(&printer);
    component->EventoNFe.Evento.NewItem().InfEvento.Id = "ID110110123";
    server.Hold();
    // Nothing else releases the server, so the sending can end only if the waiting caller keeps
    // calling this hook.
    component->Mail.Hooks.ProcessMessages = [&] {
        EXPECT_EQ(component->Status(), TNFeProcessStatus::nsEmail);
        server.Release();
    };
    mail.useThread = mail.wait = true;
    component->EmailEvent(mail);

    const auto received = server.Messages().at(0);
    EXPECT_THAT(received.attachments, ElementsAre(Key("110110123-procEventoNFe.pdf")));
    EXPECT_EQ(received.Header("Disposition-Notification-To"), "nfe@firma.test");
    EXPECT_EQ(statuses, kMailingThenIdle);
}

TEST_F(Mail, InAThreadOverImplicitTlsReachesTheCopiesUnderAnAccentedSubject) {
    // Here TLS starts with the connection, hence SSL on and TLS off, on a server with a port and
    // password of its own.
    const MailServer implicit(authority.IssueServer(), folder.Path("implicit"), MailServer::Security::ImplicitTls);
    mail.port = std::to_string(implicit.Port());
    mail.password = implicit.Password();
    mail.SSL = true;
    mail.TLS = false;
    mail.fromName = "Confecções Sul";
    mail.copies = {"contador@escritorio.test", "arquivo@firma.test"};
    mail.message = std::vector<std::string>{"Segue a nota fiscal eletrônica.", "Atenciosamente"};
    mail.useThread = mail.wait = true;
    const std::string stored = StoreAuthorisedNote();
    component->NotasFiscais.AddFromXmlFile(folder.Path("stored.xml"));
    component->NotasFiscais.ItemAt(0).SendByEmail(mail);

    ASSERT_EQ(implicit.Messages().size(), 1u);
    const auto received = implicit.Messages().front();
    EXPECT_TRUE(implicit.SawLogin());
    EXPECT_EQ(received.Header("Subject"), "NF-e Emitida por Confecções Sul");
    EXPECT_EQ(received.Header("From"), "Confecções Sul <nfe@firma.test>");
    // All three addresses receive the message, but its To header names the first alone.
    EXPECT_EQ(received.Header("Delivered-To"), "cliente@loja.test, contador@escritorio.test, arquivo@firma.test");
    EXPECT_EQ(received.Header("To"), "cliente@loja.test");
    EXPECT_EQ(received.Header("Disposition-Notification-To"), "nfe@firma.test");
    EXPECT_EQ(received.body, "Segue a nota fiscal eletrônica.\nAtenciosamente\n");
    ASSERT_EQ(received.attachments.size(), 1u);
    EXPECT_EQ(received.attachments.front().second, stored);
    EXPECT_TRUE(Verifies(received.attachments.front().second));
    EXPECT_THAT(shown, IsEmpty());
}

TEST_F(Mail, RaisesAFailureAtOnceOrShowsItOnTheUserInterfaceThread) {
    mail.to = "unknown@loja.test";
    EXPECT_THAT(test::Raised([&] { component->SendMail(mail); }), StartsWith("SMTP ERROR: MailTo: 5.1.1"));
    EXPECT_EQ(statuses, kMailingThenIdle);

    // Carries the job from the sending thread to the test. A promise takes one value, so a second
    // posted job would make set_value throw.
    std::promise<std::function<void()>> posted;
    component->Mail.Hooks.PostToUserInterface = [&](std::function<void()> job) { posted.set_value(std::move(job)); };
    mail.useThread = true;
    component->SendMail(mail);
    const auto job = posted.get_future().get();
    // The failure has been posted but not shown: that waits until the user interface runs the job.
    EXPECT_THAT(shown, IsEmpty());
    job();
    // The threaded path writes no space after "MailTo:", unlike the message raised directly above.
    EXPECT_THAT(shown, ElementsAre(StartsWith("SMTP ERROR: MailTo:5.1.1")));

    mail.attachments = {folder.Path("missing.pdf")};
    // A missing attachment is raised to the caller even with useThread set, not reported later
    // through a hook.
    EXPECT_THROW(component->SendMail(mail), platform::EFileError);
    component.reset();
    // Running the job again after the component is gone must show nothing, so the count stays at
    // 1.
    job();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Mail, NeverOffersThePasswordOverAPlainConnection) {
    const MailServer plain(authority.IssueServer(), folder.Path("plain"), MailServer::Security::None);
    mail.port = std::to_string(plain.Port());
    mail.password = plain.Password();
    mail.TLS = false;
    EXPECT_THAT(test::Raised([&] { component->SendMail(mail); }),
                AllOf(StartsWith("SMTP ERROR: Login: "), HasSubstr("conexão segura")));
    // With a thread and a waiting caller the same refusal is not raised: it reaches ShowError, on
    // the caller's thread as the fixture checks.
    mail.useThread = mail.wait = true;
    component->SendMail(mail);
    EXPECT_THAT(shown, ElementsAre(AllOf(StartsWith("SMTP ERROR: Login:"), HasSubstr("conexão segura"))));
    EXPECT_FALSE(plain.SawLogin());
    EXPECT_THAT(plain.MessageFiles(), IsEmpty());
}

TEST_F(Mail, InFlightIsDeliveredOrReportedWhenTheComponentCloses) {
    server.Hold();
    mail.useThread = true;
    component->SendMail(mail);
    mail.to = "unknown@loja.test";
    component->SendMail(mail);
    // Without wait the status is idle again at once, although the held server has finished neither
    // message.
    EXPECT_EQ(component->Status(), TNFeProcessStatus::nsIdle);

    // Started before the closing, because reset() waits for both messages and this thread would
    // otherwise have no chance to release them.
    const std::jthread releaser([&] { server.Release(); });
    component.reset();
    EXPECT_EQ(server.MessageFiles().size(), 1u);
    EXPECT_THAT(shown, ElementsAre(HasSubstr("No such mailbox")));
}

TEST_F(Mail, InFlightGoesOnWithoutTheComponentWhenItsLateFailuresHaveAPlace) {
    std::mutex guard;
    std::condition_variable arrived;
    std::vector<std::function<void()>> posted;
    // Runs on the sending threads, possibly two at once, hence the lock around the vector.
    component->Mail.Hooks.PostToUserInterface = [&](std::function<void()> job) {
        const std::scoped_lock lock(guard);
        posted.push_back(std::move(job));
        arrived.notify_all();
    };
    std::vector<std::string> late;
    component->Mail.Hooks.ReportAfterClose = [&, userInterface = std::this_thread::get_id()](const std::string& text) {
        EXPECT_EQ(std::this_thread::get_id(), userInterface);
        late.push_back(text);
    };
    server.Hold();
    mail.useThread = true;
    component->SendMail(mail);
    mail.to = "unknown@loja.test";
    component->SendMail(mail);

    // Held by the server, which only a closing that waited would never see released.
    std::promise<void> closed;
    std::atomic<bool> released = false;
    const std::jthread releaser([&, closing = closed.get_future()] {
        closing.wait_for(std::chrono::minutes(1));
        // Set before the release. A closing that waited could return only after the release, and
        // would then find this true. The one-minute limit above turns such a wait into a failure
        // rather than a hang.
        released = true;
        server.Release();
    });
    component.reset();
    EXPECT_FALSE(released);
    closed.set_value();
    EXPECT_THAT(shown, IsEmpty());
    EXPECT_THAT(late, IsEmpty());

    std::unique_lock lock(guard);
    // Both sendings post a job, the delivered one too, so two are awaited.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::minutes(2), [&] { return posted.size() == 2; }));
    // The jobs are taken out under the lock and run without it, since a hook that locked the same
    // mutex again would deadlock.
    const auto jobs = std::exchange(posted, {});
    lock.unlock();
    for (const auto& job : jobs)
        job();
    EXPECT_EQ(server.MessageFiles().size(), 1u);
    // The component is gone, so the failure goes to ReportAfterClose and no longer to ShowError.
    EXPECT_THAT(late, ElementsAre(HasSubstr("No such mailbox")));
    EXPECT_THAT(shown, IsEmpty());
}

TEST_F(Mail, InFlightIsDeliveredOrReportedWhenTheHostEndsWithoutClosingAnything) {
    const auto sendAndExit = [&] {
        mail.useThread = true;
        component->SendMail(mail);
        mail.to = "unknown@loja.test";
        component->SendMail(mail);
        // Ends the process without destroying the component, so what is in flight has to be
        // settled during exit itself.
        std::exit(0);
    };
    // The sending runs in a child process, and the pattern is matched against what that child
    // writes to its error stream.
    EXPECT_EXIT(sendAndExit(), ExitedWithCode(0), "No such mailbox");
    EXPECT_EQ(server.MessageFiles().size(), 1u);
}

} // namespace
} // namespace emissor::sefaz
