// Whatever goes wrong with a send, the user is told why, the component is idle again, and nothing is lost or leaked.
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/fixture/soft_token.h"
#include "support/sockets.h"

#include <chrono>

namespace emissor::sefaz {
namespace {

using sandbox::Fault;
using sandbox::Service;
using testing::HasSubstr;
using testing::Not;
using namespace std::chrono_literals;

// Each test breaks one thing, sends a batch and lets ExpectFailure check what must hold after any
// failure: the reason in the message, an idle component, the earlier proofs intact and no secret
// in what was written. SetUp authorises note 1 first, so there are proofs to lose, and request
// counts start at one.
class FailedSend : public test::NFeTest {
protected:
    void SetUp() override {
        settings.WebServices.Salvar = true;
        // The same password also serves as proxy password and token, so one search finds a leak of
        // any of them.
        settings.WebServices.ProxyPass = settings.Geral.Token = kPassword;
        Authorise(1);
        // Name and content together: a proof that is overwritten fails the later comparison just
        // as a missing one does.
        proofs_ = SavedFiles("-nfe.xml");
    }

    /// A certificate's password or PIN stops the send in the platform's words, the rest as the component's.
    template <typename Exception = ENFeException>
    void ExpectFailure(TNFeComponent& sender, const std::string& reason) {
        SCOPED_TRACE(reason);
        // The exception type matters: Raised looks for the one named by the caller, ENFeException
        // unless told otherwise.
        const std::string message = test::Raised<Exception>([&] { sender.SendBatch("7"); });
        EXPECT_THAT(message, HasSubstr(reason));
        EXPECT_EQ(sender.Status(), nsIdle);
        EXPECT_THAT(SavedFiles(), testing::IsSupersetOf(proofs_));

        // Gathers the places where a secret could end up: the message, the log, the settings as
        // stored and, below, each saved file.
        std::string written = message + log + settings.StoredText();
        for (const auto& [name, bytes] : SavedFiles())
            written += bytes;
        for (const std::string& secret : secrets)
            EXPECT_FALSE(platform::Contains(written, secret)) << secret;
    }

    /// From a component whose authoriser is at that host.
    void ExpectFailureAt(const std::string& host, const std::string& reason) {
        // A changed copy of the surroundings needs its own component; the fixture's keeps the
        // working host.
        Surroundings world = World();
        world.installation.hosts["SP-H"] = host;
        TNFeComponent sender(world);
        Configure(sender);
        sender.NotasFiscais.NewItem().NFe = notes.ItemAt(0).NFe;
        ExpectFailure(sender, reason);
    }

    // Tests that use other secrets replace this list before they send.
    std::vector<std::string> secrets{kPassword};

private:
    std::map<std::string, std::string> proofs_;
};

TEST_F(FailedSend, WithABadAnswer) {
    // Puts a document type with an entity before an otherwise good answer, which must be refused
    // for the DOCTYPE itself.
    const auto withDoctype = [](std::string answer) { return "<!DOCTYPE a [<!ENTITY b 'c'>]>" + answer; };
    const std::pair<Fault, std::string> cases[] = {
        {{Fault::HtmlPage}, "Erro: Requisição não enviada.\r\nService Unavailable"},
        {{Fault::SoapFault}, "O WebService respondeu com uma falha SOAP: "},
        {{Fault::CutOff}, "A resposta do WebService chegou incompleta."},
        {{Fault::Drop}, "Erro: A resposta da SEFAZ não chegou."},
        {{Fault::NoResult},
         "O WebService respondeu sem um resultado legível.\r\nA requisição pode ter chegado à SEFAZ."},
        {{.kind = Fault::Edit, .edit = withDoctype}, "DOCTYPE"},
        {{Fault::Reject, 656, "Rejeição: Consumo Indevido"}, "Rejeição: Consumo Indevido"},
    };
    // Note 1 was used by SetUp, and the number is raised before use: seven faults at two services
    // take notes 2 to 15, so no note is sent twice.
    int number = 1;
    // A fault at Receipt comes after the batch was accepted, one at Batch before; the user must
    // get the same reason either way.
    for (const Service service : {Service::Batch, Service::Receipt})
        for (const auto& [fault, reason] : cases) {
            notes.clear();
            const NotaFiscal& note = AddNote(++number);
            // Otherwise the error line of an earlier round would satisfy the check below.
            log.clear();
            authority.Inject(service, fault);

            ExpectFailure(component, reason);

            EXPECT_THAT(log, testing::ContainsRegex("ERRO: [^\n]"));
            EXPECT_FALSE(note.Confirmed);
            // The file is the signed note and a line end, with no protocol added.
            EXPECT_EQ(platform::ReadFile(FileOf(note)), note.XML + "\r\n");
        }
}

TEST_F(FailedSend, WhileTheBatchStaysInProcess) {
    notes.clear();
    AddNote(2);
    // kAlways makes each query find the batch still in process, so the component has to give up by
    // itself.
    authority.Inject(Service::Receipt, {Fault::Reject, 105, "Lote em processamento", Fault::kAlways});

    ExpectFailure(component, "Lote em processamento");

    // One query belongs to SetUp's note, and six are made here before the send ends in failure.
    EXPECT_EQ(authority.Requests(Service::Receipt).size(), 1u + 6u);
    EXPECT_EQ(platform::ReadFile(FileOf(notes.ItemAt(0))), notes.ItemAt(0).XML + "\r\n");
}

TEST_F(FailedSend, WhenTheAnswerNeverComes) {
    std::vector<std::pair<std::chrono::milliseconds, std::chrono::milliseconds>> limits;
    Surroundings world = World();
    world.post = [&](TSoapTransport& transport) {
        // The limits are noted before the next line shortens one of them, so the check sees the
        // component's own 15 and 120 seconds.
        limits.emplace_back(transport.ConnectTimeout, transport.Timeout);
        transport.Timeout = 300ms; // the two minutes of a real call, shortened
        return transport.PostRequest();
    };
    TNFeComponent sender(world);
    Configure(sender);
    sender.NotasFiscais.NewItem().NFe = notes.ItemAt(0).NFe;
    authority.Inject(Service::Batch, {.kind = Fault::Stall, .stall = 60s});

    ExpectFailure(sender, "Erro: A resposta da SEFAZ não chegou.\r\n28 - O tempo de espera esgotou-se");
    // A single pair also proves that there was a single call: after a timeout the batch is not
    // sent again.
    EXPECT_THAT(limits, testing::ElementsAre(testing::Pair(15s, 120s)));
}

TEST_F(FailedSend, ALostAnswerIsToldInPortugueseWithItsCodeAndAdvisesQueryingBeforeSendingAgain) {
    Surroundings world = World();
    world.post = [](TSoapTransport& transport) {
        transport.Timeout = 300ms; // the two minutes of a real call, shortened
        return transport.PostRequest();
    };
    TNFeComponent sender(world);
    Configure(sender);
    // The batch may have arrived although its answer was lost, so sending blindly could repeat it.
    // The advice must appear in those cases and be absent when nothing went out.
    const std::string advice = "Antes de enviar de novo, consulte a situação da NF-e";
    const std::pair<Fault, std::string> lost[] = {
        {{Fault::Drop}, "Erro: A resposta da SEFAZ não chegou.\r\n18 - A resposta do servidor chegou incompleta"},
        {{.kind = Fault::Stall, .stall = 60s}, "Erro: A resposta da SEFAZ não chegou.\r\n28 - O tempo de espera"},
        {{Fault::CutOff}, "A resposta do WebService chegou incompleta."},
    };
    int number = 1;
    for (const auto& [fault, reason] : lost) {
        sender.NotasFiscais.clear();
        // AddNote makes the note in the fixture's component; the sender gets a copy of its NFe
        // under a fresh number.
        sender.NotasFiscais.NewItem().NFe = AddNote(++number).NFe;
        authority.Inject(Service::Batch, fault);
        SCOPED_TRACE(reason);
        const std::string message = test::Raised<ENFeException>([&] { sender.SendBatch("7"); });
        EXPECT_THAT(message, HasSubstr(reason));
        EXPECT_THAT(message, HasSubstr(advice));
        // libcurl's own words are not the clerk's.
        for (const char* english : {"Server returned nothing", "timed out", "Transferred", "Connection"})
            EXPECT_THAT(message, Not(HasSubstr(english)));
    }

    // Where nothing went out, the clerk may simply send again.
    const test::LoopbackPort closed(false);
    // Components made earlier are not relied on to see this change, so another one is built from
    // the altered surroundings.
    world.installation.hosts["SP-H"] = "127.0.0.1:" + std::to_string(closed.Number());
    TNFeComponent unreachable(world);
    Configure(unreachable);
    unreachable.NotasFiscais.NewItem().NFe = notes.ItemAt(0).NFe;
    const std::string refused = test::Raised<ENFeException>([&] { unreachable.SendBatch("7"); });
    EXPECT_THAT(refused, HasSubstr("Erro: Requisição não enviada.\r\n7 - O servidor recusou a conexão"));
    EXPECT_THAT(refused, Not(HasSubstr(advice)));
}

TEST_F(FailedSend, WithAPinThatTheTokenRefuses) {
    const std::string pin = "pin-da-firma";
    // The mistyped PIN counts as a secret as well, since it may be close to the real one.
    secrets = {kPassword, pin, "pin-errado"};
    // A fatal failure inside a helper ends only the helper. The macro ends this test too, before
    // it uses a token that was not prepared.
    ASSERT_NO_FATAL_FAILURE(test::StoreOnSoftToken(folder.Path("hsm"), pin, firm, issuer.Root()));
    settings.Certificados.Store = {.pkcs11Module = test::kSoftHsmModule};
    settings.Certificados.Senha = "pin-errado";
    notes.clear();
    AddNote(2);

    // Named explicitly, because the refusal comes from the platform layer and is not an
    // ENFeException.
    ExpectFailure<std::runtime_error>(component, "recusou o PIN");

    // The same component must work again once the PIN is right; the refused login may leave
    // nothing behind that blocks it.
    settings.Certificados.Senha = pin;
    EXPECT_TRUE(component.SendBatch("8"));
    EXPECT_TRUE(Verifies(platform::ReadFile(FileOf(notes.ItemAt(0)))));
}

TEST_F(FailedSend, WithoutItsCertificateOrSchema) {
    // The wrong password contains the right one, so the search for secrets finds it in any output
    // too. It must also be tried afresh, although SetUp has already signed with the correct one.
    settings.Certificados.Senha = std::string(kPassword) + "?";
    ExpectFailure(component, "senha");
    // Undoes the previous fault, so that the next failure has only its own cause.
    Configure(component);
    settings.Certificados.SetNumeroSerie("0BADC0DE");
    ExpectFailure(component, "Certificado Digital não encontrado!");
    Configure(component);
    // The folder of saved documents exists but holds no schemas, and the message must name the one
    // that was wanted.
    settings.Geral.PathSchemas = Saved();
    ExpectFailure(component, "nfe_v2.00.xsd");
    // Only SetUp's batch: all three faults stop the send before the network.
    EXPECT_EQ(authority.Requests(Service::Batch).size(), 1u);
}

TEST_F(FailedSend, WithoutATrustworthyHost) {
    // One server has a certificate from an unknown issuer; the other has a known issuer but the
    // wrong name. Both must be turned down during the handshake, before the note is sent, hence
    // the empty request lists.
    const sandbox::CertificateAuthority stranger;
    const sandbox::Authority untrusted(stranger);
    const sandbox::Authority misnamed(issuer, {.serverName = "outro.invalid"});
    const test::LoopbackPort closed(false);

    ExpectFailureAt(untrusted.Host(), "Erro: Requisição não enviada.");
    ExpectFailureAt(misnamed.Host(), "Erro: Requisição não enviada.");
    ExpectFailureAt("127.0.0.1:" + std::to_string(closed.Number()), "Erro: Requisição não enviada.");
    EXPECT_TRUE(untrusted.Requests().empty());
    EXPECT_TRUE(misnamed.Requests().empty());

    // Checked first, so that the later mention of SP-H can only come from the case with the empty
    // host.
    EXPECT_THAT(log, Not(HasSubstr("SP-H")));
    ExpectFailureAt("", "URL não disponível para o estado solicitado.");
    EXPECT_THAT(log, HasSubstr("SP-H"));
}

} // namespace
} // namespace emissor::sefaz
