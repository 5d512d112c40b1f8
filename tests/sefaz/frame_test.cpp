// The call frame, with answers that are given by hand.
#include "sefaz/fixture/nfe_test.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using test::Raised;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;

// Runs the real components over a post function that never touches the network: it keeps a copy of
// what would be sent in posted and returns the text in answer. A test sets the answer, runs a
// service and compares request, result, log and saved files.
class Frame : public test::AuthorityTest {
protected:
    Frame() { Configure(component); }

    Surroundings WithGivenAnswer() {
        Surroundings world = World();
        // 5 shifted left by 20 is 5242880 bytes; the status test checks that the limit reaches the
        // transport.
        world.installation.answerLimit = std::size_t{5} << 20;
        world.post = [this](TSoapTransport& transport) {
            posted = transport;
            return answer;
        };
        return world;
    }

    void AnswerWith(std::string_view element, std::string_view content) {
        // The ">" inside the quoted attribute is deliberate: a reader that ends the start tag at
        // the first ">" would take part of the tag for content.
        answer = fmt::format(R"(<s:Envelope xmlns:s="s"><s:Body><{0} a=">">{1}</{0}></s:Body></s:Envelope>)", element,
                             content);
    }

    TSoapTransport posted;
    std::string answer;
    TNFeComponent component{WithGivenAnswer()};
    // Bound to a part of component, so it must be declared after it.
    TNFeStatusServico& status = component.WebServices.StatusServico;
};

// In xObs, "&amp;lt;" decoded once is "&lt;", and decoded twice is "<". Expecting "A &lt; B"
// catches one pass too many.
constexpr std::string_view kRunning =
    R"(<retConsStatServ versao="2.00"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><cStat>107</cStat>)"
    R"(<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF><dhRecbto>2015-03-09T14:30:06</dhRecbto><tMed>3</tMed>)"
    R"(<xObs>A &amp;lt; B</xObs></retConsStatServ>)";

TEST_F(Frame, AStatusQueryIsWrappedLoggedShownAndSaved) {
    std::string shown;
    component.OnShowMessage = [&](const std::string& text) { shown += text; };
    TWebServicesConf& settings = component.Configuracoes.WebServices;
    settings.Visualizar = settings.Salvar = settings.AjustaAguardaConsultaRet = true;
    // Turned off so that only the envelopes, saved by the service setting, appear among the files.
    component.Configuracoes.Geral.Salvar = false;
    AnswerWith("nfeStatusServicoNF2Result", kRunning);

    ASSERT_TRUE(status.Run());

    EXPECT_EQ(posted.SoapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
    EXPECT_EQ(posted.AnswerLimit, std::size_t{5} << 20);
    EXPECT_EQ(posted.Data,
              fmt::format(R"(<?xml version="1.0" encoding="utf-8"?><soap12:Envelope)"
                          R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
                          R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema")"
                          R"( xmlns:soap12="http://www.w3.org/2003/05/soap-envelope"><soap12:Header>)"
                          R"(<nfeCabecMsg xmlns="{0}"><cUF>35</cUF><versaoDados>2.00</versaoDados></nfeCabecMsg>)"
                          R"(</soap12:Header><soap12:Body><nfeDadosMsg xmlns="{0}">{1}</nfeDadosMsg></soap12:Body>)"
                          R"(</soap12:Envelope>)",
                          posted.SoapAction, status.RequestXml));
    EXPECT_EQ(shown, "Versão Layout : 2.00\r\nAmbiente : 2\r\nVersão Aplicativo : SP_1\r\nStatus Código : 107\r\n"
                     "Status Descrição : Serviço em Operação\r\nUF : SP\r\nRecebimento : 09/03/2015 14:30:06\r\n"
                     "Tempo Médio : 3\r\nRetorno : \r\nObservação : A &lt; B\r\n");
    // The log gets the same text as the message window, with one more line end.
    EXPECT_EQ(log, shown + "\n");
    // The answer's tMed of 3 seconds becomes a wait of 3000 milliseconds, because
    // AjustaAguardaConsultaRet is on.
    EXPECT_EQ(settings.AguardarConsultaRet, 3000u);
    // The names carry second 05 from the clock, not second 06 from the answer's dhRecbto.
    EXPECT_THAT(SavedFiles(), ElementsAre(Key("20150309143005-ped-sta-soap.xml"), Key("20150309143005-sta-soap.xml")));
}

TEST_F(Frame, TheResultIsFoundHoweverItIsWrappedAndDecodedOnce) {
    // The ampersands must go first. The other way round, the "&" of each new "&lt;" would be
    // escaped again.
    const std::string escaped = platform::ReplaceAll(platform::ReplaceAll(kRunning, "&", "&amp;"), "<", "&lt;");
    const std::pair<const char*, std::string> cases[] = {
        {"NS2:NfeStatusServicoNF2Result", std::string(kRunning)},
        {"nfeStatusServicoNFResult", escaped},
        {"nfeStatusServicoNFResult", platform::ReplaceAll(kRunning, "çã", "&ccedil;&atilde;")},
        {"nfeStatusServicoNF2Result", fmt::format("<![CDATA[{}]]>", kRunning)},
    };
    for (const auto& [element, content] : cases) {
        AnswerWith(element, content);
        EXPECT_TRUE(status.Run()) << answer;
        // However the content was wrapped, the result is the same text byte for byte, with its own
        // escapes still in place.
        EXPECT_EQ(status.ResultXml, kRunning);
        EXPECT_EQ(status.ResultMessage, "Serviço em Operação\r\nA &lt; B");
    }

    // An unknown element gives false without an exception, and the 107 of the previous run must
    // not linger in cStat.
    AnswerWith("otherResult", kRunning);
    EXPECT_FALSE(status.Run());
    EXPECT_EQ(status.cStat, 0);

    // Unlike an unknown element, a SOAP fault raises an exception that carries the faultstring.
    AnswerWith("s:Fault", "<faultstring>Fora do ar</faultstring>");
    EXPECT_EQ(Raised<ENFeException>([&] { status.Run(); }),
              "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n"
              "- O WebService respondeu com uma falha SOAP: Fora do ar");
}

TEST_F(Frame, AReceiptNumberThatIsAPathNamesNoFile) {
    component.WebServices.RetRecepcao.ReceiptNumber = "../fora";
    AnswerWith("nfeRetRecepcao2Result", "<retConsReciNFe><cStat>106</cStat></retConsReciNFe>");

    EXPECT_FALSE(component.WebServices.RetRecepcao.Run());

    // Both files are named by the clock's stamp instead of the receipt number, which would have
    // led out of the folder.
    EXPECT_THAT(SavedFiles(), ElementsAre(Key("20150309143005-ped-rec.xml"), Key("20150309143005-pro-rec.xml")));
}

TEST_F(Frame, AServiceMustNameItselfAndMaySpeakSoap11) {
    struct Service : TWebServicesBase {
        // Empty at first, so SelectServiceAndAction leaves the service unnamed and Run must refuse
        // it.
        std::string name;
        explicit Service(TNFeComponent& owner) : TWebServicesBase(owner, "TTeste", nsEnvDPEC, core::skEnvDPEC) {}
        void SelectServiceAndAction() override { Servico = SoapAction = name; }
        // The declaration must be dropped when the request goes into the envelope, since XML
        // allows it only at the start of a document.
        void BuildRequest() override { RequestXml = R"(<?xml version="1.0"?><envDPEC/>)"; }
        void BuildEnvelope() override { SoapEnvelope = BuildSceEnvelope(); }
    } service(component);

    EXPECT_EQ(Raised<ENFeException>([&] { service.Run(); }), "Servico não definido para: TTeste");
    EXPECT_EQ(log, "ERRO: Servico não definido para: TTeste\n");
    // A failure before anything is posted must also bring the status back from nsEnvDPEC to idle.
    EXPECT_EQ(component.Status(), nsIdle);

    service.name = "urn:sce";
    // No answer has been set, so the return value is left aside and only what was posted is
    // examined.
    service.Run();
    EXPECT_EQ(posted.MimeType, "text/xml");
    EXPECT_THAT(posted.Data,
                HasSubstr(R"(xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Header>)"
                          R"(<sceCabecMsg xmlns="urn:sce"><versaoDados>1.01</versaoDados></sceCabecMsg>)"
                          R"(</soap:Header><soap:Body><sceDadosMsg xmlns="urn:sce"><envDPEC/></sceDadosMsg>)"));
}

} // namespace
} // namespace emissor::sefaz
