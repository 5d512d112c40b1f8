/*
 * Drives the SOAP transport against local HTTPS servers, a proxy and bare ports, and compares the
 * text that comes out with the expected one. Outcome folds answer and error into one string, whose
 * prefix tells whether the request stayed undone or may have been carried out. Servers and ports
 * must outlive the post, so they are local variables or temporaries of the same expression. Tests
 * take a ready transport from the fixture and change single properties of it.
 */
#include "firm_fixture.h"
#include "platform/security/digest.h"
#include "support/sockets.h"

namespace emissor::sefaz {
namespace {

using namespace testing;
using sandbox::HttpAnswer;
using sandbox::HttpRequest;
using Transport = FirmFixture;

const std::string kNotSent = "Erro: Requisição não enviada.\r\n";
// Unlike kNotSent, this prefix leaves open whether the service acted on the request, so a caller
// cannot simply post again.
const std::string kNotAnswered = "Erro: A resposta da SEFAZ não chegou.\r\n";

// Takes the transport by value, so a test can post its own object several times and change one
// property in between. An exception that is no std::runtime_error escapes and fails the test.
std::string Outcome(TSoapTransport transport) {
    try {
        return transport.PostRequest();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

TEST_F(Transport, PostsToTheWrittenPortOverTlsWithoutLoginOrQuery) {
    const auto server = Server([](const HttpRequest& request) {
        std::string seen = request.method + " " + request.target;
        for (const char* header : {"content-type", "accept-charset", "soapaction", "authorization"})
            seen += "|" + request.Header(header);
        return HttpAnswer{.body = seen + "|" + request.body};
    });
    auto transport = TransportTo(0);
    // The scheme and UseSSL both ask for plain HTTP, but the TLS server must still be reached, and
    // the login and the query must drop out.
    transport.URL = "http://user:secret@" + server.Host() + "/ws/Status.asmx?wsdl";
    transport.UseSSL = false;
    transport.SoapAction = "urn:status";
    transport.Data = "<a>ção</a>";

    // The two bars side by side enclose the authorization header, which has to be absent although
    // the URL carries a login.
    EXPECT_EQ(Outcome(transport), "POST /ws/Status.asmx|application/soap+xml|utf-8|\"urn:status\"||<a>ção</a>");
}

TEST_F(Transport, TellsAnAnswerFromAnErrorPage) {
    const std::string fault = "<s:Envelope><s:Fault/></s:Envelope>";
    // A 502, a 504 or a 500 without an envelope may come after the request has run, so it gives
    // kNotAnswered; 403, 503 and a titled page with status 200 give kNotSent. The reason is the
    // page's title, found whatever its case, trimmed and converted to UTF-8, or a fixed text for
    // the status when there is no whole title. The length 12 keeps the NUL in the second case (4 +
    // 1 + 7 bytes), and the answer must end before it.
    const std::pair<HttpAnswer, std::string> cases[] = {
        {{.status = 500, .body = fault}, fault},
        {{.body = std::string("<a/>\0<title>", 12)}, "<a/>"},
        {{.body = "<html><Title lang='pt'> Serviço parado\n</tItle>"}, kNotSent + "Serviço parado"},
        {{.body = "<title>Servi\xE7o</title>"}, kNotSent + "Serviço"},
        {{.status = 502, .body = "<title"}, kNotAnswered + "502 - O servidor intermediário não obteve a resposta"},
        {{.status = 504, .body = "<title>Gateway Timeout</title>"}, kNotAnswered + "504 - Gateway Timeout"},
        {{.status = 403, .body = "Forbidden"}, kNotSent + "403 - O servidor recusou a requisição"},
        // A service that failed on the request may have carried it out first; one that is unavailable never took it.
        {{.status = 500, .body = "<title>Runtime Error</title>"}, kNotAnswered + "500 - Runtime Error"},
        {{.status = 500, .body = "Internal error"}, kNotAnswered + "500 - O servidor falhou ao atender a requisição"},
        // Only a SOAP envelope is the service's own answer: a page that merely speaks of one is still a failure's.
        {{.status = 500,
          .body = "<html><head><title>Runtime Error</title></head><body>The SOAP Envelope could not be "
                  "processed.</body></html>"},
         kNotAnswered + "500 - Runtime Error"},
        {{.status = 503, .body = "<title>Service Unavailable</title>"}, kNotSent + "Service Unavailable"},
        {{.status = 503, .body = "busy"}, kNotSent + "503 - O servidor recusou a requisição"},
        {{.body = ""}, kNotAnswered + "200 - A resposta do servidor está vazia"},
    };
    // The temporary server lives until the end of the full expression, so it still answers while
    // Outcome posts.
    for (const auto& [answer, outcome] : cases)
        EXPECT_EQ(Outcome(TransportTo(Server([&](const HttpRequest&) { return answer; }).Port())), outcome);
}

TEST_F(Transport, RefusesAnAnswerAboveTheLimit) {
    const auto server = Server([](const HttpRequest&) { return HttpAnswer{.body = std::string(2000, 'x')}; });
    auto transport = TransportTo(server.Port());
    // The limit is inclusive: an answer of 2000 bytes passes at 2000 and is refused at 1999.
    transport.AnswerLimit = 2000;
    EXPECT_EQ(Outcome(transport).size(), 2000u);
    transport.AnswerLimit = 1999;
    EXPECT_THAT(Outcome(transport), AllOf(StartsWith(kNotAnswered), HasSubstr("passa do limite de 1999 bytes")));
}

TEST_F(Transport, SendsNothingToAServerThatIsUntrustedOrMisnamed) {
    // Runs only if a request gets through, so the check of the server must end the connection
    // before that.
    const auto never = [](const HttpRequest&) {
        ADD_FAILURE() << "the request arrived";
        return HttpAnswer();
    };
    // Its certificate comes from a throwaway authority that the fixture does not know; the next
    // server has the right authority but a foreign name.
    const sandbox::HttpsServer untrusted(sandbox::CertificateAuthority().IssueServer(), never);
    const sandbox::HttpsServer misnamed(authority.IssueServer("nfe.other.test"), never);
    for (const auto* server : {&untrusted, &misnamed})
        EXPECT_THAT(Outcome(TransportTo(server->Port())),
                    StartsWith(kNotSent + "60 - O certificado do servidor não foi aceito: ele não é "));

    const auto server = Server(never);
    auto transport = TransportTo(server.Port());
    transport.ExtraRootsFile = "";
    EXPECT_THAT(Outcome(transport), StartsWith(kNotSent + "60 - "));
    // A roots file that cannot be read must be reported by name, not passed over.
    transport.ExtraRootsFile = folder.Path("missing.pem");
    EXPECT_THAT(Outcome(transport), HasSubstr("missing.pem não pôde ser lido"));
}

TEST_F(Transport, ReportsAConnectionThatIsRefusedSilentOrCutOff) {
    EXPECT_EQ(Outcome(TransportTo(test::LoopbackPort(false).Number())),
              kNotSent + "7 - O servidor recusou a conexão ou não pôde ser alcançado");

    const test::LoopbackPort silent(true);
    auto transport = TransportTo(silent.Number());
    transport.ConnectTimeout = std::chrono::milliseconds(50);
    EXPECT_EQ(Outcome(transport), kNotSent + "28 - O tempo de espera esgotou-se sem resposta do servidor");

    // The body looks whole, but it must not pass for an answer once the connection drops. The
    // server had the request by then, hence kNotAnswered.
    const auto dropping = Server([](const HttpRequest&) { return HttpAnswer{.body = "<a/>", .dropped = true}; });
    EXPECT_EQ(Outcome(TransportTo(dropping.Port())),
              kNotAnswered + "18 - A resposta do servidor chegou incompleta: a conexão caiu durante a resposta");

    transport.URL = "https:///ws";
    EXPECT_EQ(Outcome(transport), "Erro: Internet Connect or Host");
}

TEST_F(Transport, GoesThroughAProxyThatDemandsALogin) {
    const auto server = Server(Echo);
    // The password holds a colon and an at sign, and both must reach the proxy as they were given.
    const test::TunnelProxy proxy(platform::ToBase64("ana:p@ss:word"));
    auto transport = TransportTo(server.Port());
    transport.ProxyHost = "127.0.0.1";
    transport.ProxyPort = std::to_string(proxy.Port());
    transport.ProxyUser = "ana";
    transport.ProxyPass = "p@ss:word";
    EXPECT_EQ(Outcome(transport), "<Envelope/>");
    // The answer alone would not prove that the proxy was used, since the server can also be
    // reached directly.
    EXPECT_EQ(proxy.Tunnels(), 1);

    transport.ProxyPass = "errada";
    EXPECT_THAT(Outcome(transport), AllOf(StartsWith(kNotSent), HasSubstr("407 (usuário ou senha do proxy recusados)"),
                                          Not(HasSubstr("errada"))));
}

TEST_F(Transport, AsksForACertificateWhenNoneIsAttached) {
    const auto server = Server(Echo);
    auto transport = TransportTo(server.Port());
    transport.AttachCertificate(nullptr);
    EXPECT_EQ(Outcome(transport), "Erro: Problema ao inserir o certificado");

    transport.CertStore = settings.Store;
    transport.CertSecret = kPassword;
    transport.OnChooseCertificate = [](const CertificateOffer&) { return 0; };
    EXPECT_EQ(Outcome(transport), "<Envelope/>");

    // Refused after the handshake, once the request went out: told as an answer that did not come.
    transport.UseCertificate = false;
    EXPECT_THAT(Outcome(transport), AnyOf(StartsWith(kNotSent), StartsWith(kNotAnswered)));
}

} // namespace
} // namespace emissor::sefaz
