// The register query, the DPEC contingency, the CSC administration and the generic call.
#include "sefaz/addresses.h"
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/xml_cut.h"

namespace emissor::sefaz {
namespace {

using platform::ReadFile;
using sandbox::Fault;
using sandbox::Service;
using test::Raised;
using testing::HasSubstr;
using testing::Not;

using OtherServices = test::NFeTest;

// Faults that the loops below inject one at a time. The rejection has to stay first, because the
// generic call test takes kFailures[0] and expects status 656 back.
const Fault kFailures[] = {{Fault::Reject, 656, "Rejeicao: Consumo Indevido"}, {Fault::NoResult}, {Fault::CutOff}};

TEST_F(OtherServices, AsksTheTaxpayersOwnState) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    authority.AddTaxpayer({.uf = "MG", .ie = "0623079040081", .cnpj = "23456780000184", .name = "TECELAGEM"});
    // The query has its own UF, separate from the issuer's UF in the settings, and the steps below
    // vary the two independently.
    TNFeConsultaCadastro& query = component.WebServices.ConsultaCadastro;
    // The national virtual authoriser of Pará's issuers has no register query.
    settings.WebServices.SetUF("PA");
    query.UF = "MG";
    query.CNPJ = "23.456.780/0001-84";
    EXPECT_EQ(Raised<ENFeException>([&] { query.Run(); }), "URL não disponível para o estado solicitado.");
    // The missing address is found before anything is sent, so the sandbox has recorded no
    // request.
    EXPECT_TRUE(authority.Requests(Service::Register).empty());

    // The issuer is now in RS while the query still names MG. The envelope must carry 31, the code
    // of MG, and not 43, the code of RS: the header follows the state asked. The punctuated CNPJ
    // set above must arrive as bare digits.
    settings.WebServices.SetUF("RS");
    EXPECT_TRUE(query.Run());
    EXPECT_EQ(query.cStat, 111);
    ASSERT_EQ(query.RetConsCad.InfCad.Count(), 1);
    EXPECT_EQ(query.RetConsCad.InfCad.ItemAt(0).xNome, "TECELAGEM");
    EXPECT_EQ(query.RetConsCad.InfCad.ItemAt(0).IE, "0623079040081");
    const sandbox::ReceivedRequest request = authority.Requests(Service::Register).back();
    EXPECT_THAT(request.envelope, HasSubstr("<cUF>31</cUF>"));
    EXPECT_THAT(request.message, HasSubstr("<CNPJ>23456780000184</CNPJ>"));
    EXPECT_TRUE(test::PassesSchema(request.message, "consCad_v2.00.xsd"));

    // CNPJ is still set from before, so its absence from the next message shows that a state
    // registration takes its place.
    query.IE = "0623079040081";
    EXPECT_TRUE(query.Run());
    EXPECT_THAT(authority.Requests(Service::Register).back().message, Not(HasSubstr("<CNPJ>")));

    query.UF = "XX";
    EXPECT_EQ(Raised<ENFeException>([&] { query.Run(); }), "URL não disponível para o estado solicitado.");
    // A valid state is put back first, since with XX the address error would be raised before any
    // injected fault could be reached.
    query.UF = "MG";
    for (const Fault& fault : kFailures) {
        authority.Inject(Service::Register, fault);
        EXPECT_THAT(Raised<ENFeException>([&] { query.RunOrRaise(); }), Not(HasSubstr("nothing")));
    }
}

TEST_F(OtherServices, DeclaresNotesInContingencyAndFindsTheDeclaration) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    // The emission form is set before the notes are added and signed, so that both steps already
    // work in contingency.
    settings.Geral.SetFormaEmissao(core::teDPEC);
    AddNote(1);
    AddNote(2);
    notes.SignAll();
    TNFeEnvDPEC& declaration = component.WebServices.EnvDPEC;

    EXPECT_TRUE(declaration.Run());
    EXPECT_EQ(declaration.cStat, 124);
    EXPECT_FALSE(declaration.nRegDPEC.empty());
    const sandbox::ReceivedRequest request = authority.Requests(Service::DpecSend).back();
    EXPECT_THAT(request.envelope, Not(HasSubstr("<sceDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                                "SCERecepcaoRFB\"><?xml")));
    // The search starts at offset 1, so a declaration that opens the envelope is allowed while one
    // further in, brought along with the embedded message, is not. The same test is applied to
    // ProcDPECXml below.
    EXPECT_EQ(request.envelope.find("<?xml", 1), std::string::npos);
    EXPECT_TRUE(test::PassesSchema(request.message, "envDPEC_v1.01.xsd"));
    EXPECT_TRUE(Verifies(request.message, "infDPEC"));
    EXPECT_EQ(declaration.ProcDPECXml.find("<?xml", 1), std::string::npos);
    // Two notes were added but one file results, because a single declaration covers both.
    EXPECT_EQ(SavedFiles("-procdpec.xml").size(), 1u);

    TNFeConsultaDPEC& query = component.WebServices.ConsultaDPEC;
    // Index 1 is the second note, which shows that the declaration registered more than the first.
    // The key is given with the NFe prefix here and without it further down, and both forms are
    // accepted.
    query.SetAccessKey("NFe" + notes.ItemAt(1).Key());
    EXPECT_TRUE(query.Run());
    EXPECT_EQ(query.cStat, 125);
    EXPECT_EQ(query.nRegDPEC, declaration.nRegDPEC);
    EXPECT_FALSE(query.dhRegDPEC.IsZero());
    EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::DpecQuery).back().message, "consDPEC_v1.01.xsd"));

    // The first 43 digits are kept and the check digit is replaced. The lookup fails, and the
    // registration number left by the successful query has to be cleared with it.
    query.SetAccessKey(notes.ItemAt(1).Key().substr(0, 43) + "0");
    EXPECT_FALSE(query.Run());
    EXPECT_TRUE(query.nRegDPEC.empty());
    // The real key is restored so that the errors in the loop come from the injected faults and
    // not from an unknown key.
    query.SetAccessKey(notes.ItemAt(1).Key());
    for (const Fault& fault : kFailures) {
        authority.Inject(Service::DpecSend, fault);
        EXPECT_FALSE(Raised<ENFeException>([&] { declaration.RunOrRaise(); }).empty());
        authority.Inject(Service::DpecQuery, fault);
        EXPECT_FALSE(Raised<ENFeException>([&] { query.RunOrRaise(); }).empty());
        EXPECT_TRUE(query.nRegDPEC.empty());
    }
    // An answer about another note registers none of these, and finds nothing of the note asked for.
    authority.Inject(Service::DpecSend, {.kind = Fault::Foreign});
    EXPECT_THAT(Raised<ENFeException>([&] { declaration.RunOrRaise(); }), HasSubstr("outra NF-e"));
    query.SetAccessKey(notes.ItemAt(1).Key());
    authority.Inject(Service::DpecQuery, {.kind = Fault::Foreign});
    EXPECT_THAT(Raised<ENFeException>([&] { query.RunOrRaise(); }), HasSubstr("outra NF-e"));
    EXPECT_TRUE(query.nRegDPEC.empty());
    // Still the one file of the first run: neither the failed declarations nor the answer about
    // another note stored anything.
    EXPECT_EQ(SavedFiles("-procdpec.xml").size(), 1u);
}

TEST_F(OtherServices, ReadsADpecRegistrationThatCameAsEscapedText) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    settings.Geral.SetFormaEmissao(core::teDPEC);
    AddNote(1);
    notes.SignAll();
    // Turns the retDPEC element inside the answer into escaped text, leaving the rest of the body
    // as it was. The call to value() throws if the element is absent, so the test cannot go on
    // with an unedited answer.
    const auto escaped = [](std::string body) {
        const auto answer = FindElement(body, "retDPEC").value();
        // Ampersands go first. In the other order the ampersand of each new lt reference would be
        // escaped again and one unescaping would not restore the element. The result is a separate
        // string, finished before body is changed.
        const std::string text =
            platform::ReplaceAll(platform::ReplaceAll(std::string(answer.text), "&", "&amp;"), "<", "&lt;");
        return body.replace(answer.begin, answer.text.size(), text);
    };
    authority.Inject(Service::DpecSend, {Fault::Edit, 0, "", 1, {}, escaped});
    TNFeEnvDPEC& declaration = component.WebServices.EnvDPEC;

    EXPECT_TRUE(declaration.Run());
    EXPECT_EQ(declaration.cStat, 124);
    EXPECT_FALSE(declaration.nRegDPEC.empty());
    // The stored document must hold the registration as real elements, so the text has to be
    // unescaped before it is put in.
    EXPECT_THAT(declaration.ProcDPECXml, HasSubstr("<retDPEC"));
    EXPECT_THAT(declaration.ProcDPECXml, Not(HasSubstr("&lt;")));
}

TEST_F(OtherServices, AdministersTheCscAtTheConfiguredAddress) {
    EXPECT_EQ(Raised<ENFeException>([&] { component.WebServices.AdministrarCSCNFCe.Run(); }),
              "URL não disponível para o estado solicitado.");

    // The service address belongs to the installation, so a second component is built from an
    // altered copy. Both fields are set before the constructor runs; the fixture's own component
    // has just shown the refusal without them.
    sefaz::Surroundings world = World();
    world.installation.cscAddress = "https://" + authority.Host() + "/ws/CscNFCe.asmx";
    world.installation.cscServiceName = "CscNFCe";
    TNFeComponent consumer(world);
    Configure(consumer);
    TAdministrarCSCNFCe& service = consumer.WebServices.AdministrarCSCNFCe;
    // The root of a CNPJ is its first eight digits, here those of 11.222.333/0001-81.
    service.raizCNPJ = "11222333";

    service.indOP = core::ioNovoCSC;
    EXPECT_TRUE(service.Run());
    // Taken as a copy, because the later runs bring new answers into RetAdmCSCNFCe while the id
    // and code are still needed for the revocation.
    const TRetdadosCscCollectionItem code = service.RetAdmCSCNFCe.dadosCsc.ItemAt(0);
    EXPECT_EQ(code.idCsc, 1);
    EXPECT_EQ(code.codigoCsc.size(), 16u);
    // The CSC is a shared secret, so the new code must not reach the log.
    EXPECT_THAT(log, Not(HasSubstr(code.codigoCsc)));

    service.indOP = core::ioRevogaCSC;
    service.idCsc = code.idCsc;
    service.codigoCsc = code.codigoCsc;
    EXPECT_TRUE(service.Run());
    EXPECT_EQ(service.RetAdmCSCNFCe.cStat, 153);
    // The numeric id 1 is sent padded with zeros to six digits.
    EXPECT_THAT(authority.Requests(Service::Csc).back().message, HasSubstr("<idCsc>000001</idCsc>"));

    service.indOP = core::ioConsultaCSC;
    EXPECT_TRUE(service.Run());
    EXPECT_EQ(service.RetAdmCSCNFCe.cStat, 151);
    // With the code revoked, the first entry of the query's answer has id 0 and no longer the 1
    // handed out above.
    EXPECT_EQ(service.RetAdmCSCNFCe.dadosCsc.ItemAt(0).idCsc, 0);
    for (const Fault& fault : kFailures) {
        authority.Inject(Service::Csc, fault);
        EXPECT_FALSE(Raised<ENFeException>([&] { service.RunOrRaise(); }).empty());
    }
    // Checked last, so that it covers the successful runs and the failed ones: no saved file has
    // csc in its name.
    for (const auto& [name, text] : SavedFiles())
        EXPECT_THAT(name, Not(HasSubstr("csc")));
}

TEST_F(OtherServices, TheGenericCallHandsBackTheBody) {
    TNFeEnvioWebService& call = component.WebServices.EnvioWebService;
    // The address is checked before the SOAP action. With both missing the error names the URL,
    // and once SendURL is set the same call complains about the service.
    EXPECT_EQ(Raised<ENFeException>([&] { call.Run(); }), "URL não definida para: TNFeEnvioWebService");
    call.SendURL = NotaUtil::ServiceURL(component.World().installation, {.stateCode = 35});
    EXPECT_EQ(Raised<ENFeException>([&] { call.Run(); }), "Servico não definido para: TNFeEnvioWebService");

    call.SoapAction = "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2";
    call.SendXml = R"(<consStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="2.00"><tpAmb>2</tpAmb>)"
                   R"(<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>)";
    EXPECT_TRUE(call.Run());
    EXPECT_THAT(call.ResultXml, HasSubstr("<cStat>107</cStat>"));
    // The header repeats the state code 35 and version 2.00 found in SendXml. The test sets
    // neither on the call itself.
    EXPECT_THAT(authority.Requests(Service::Status).back().envelope,
                HasSubstr("<cUF>35</cUF><versaoDados>2.00</versaoDados>"));
    EXPECT_TRUE(SavedFiles().empty());

    // Renames the envelope's prefix in the answer. A prefix is a free choice in XML, so the body
    // must be found whatever it is called.
    authority.Inject(Service::Status, {Fault::Edit, 0, "", 1, {}, [](std::string body) {
                                           return platform::ReplaceAll(body, "soap:", "env:");
                                       }});
    EXPECT_TRUE(call.Run());
    EXPECT_THAT(call.ResultXml, HasSubstr("<cStat>107</cStat>"));
    // It judges nothing: a refusal and an empty body are the caller's to read.
    authority.Inject(Service::Status, kFailures[0]);
    EXPECT_TRUE(call.Run());
    EXPECT_THAT(call.ResultXml, HasSubstr("<cStat>656</cStat>"));
    authority.Inject(Service::Status, {Fault::NoResult});
    EXPECT_TRUE(call.Run());
    // ResultXml is emptied and does not keep the 656 answer of the run before.
    EXPECT_EQ(call.ResultXml, "");
    // Unlike a refusal or an empty body, a dropped or truncated answer leaves nothing whole to
    // hand back, so these two raise. Just the fixed start of the message is compared, as the
    // detail after it depends on the failure.
    for (const Fault& fault : {Fault{Fault::Drop}, Fault{Fault::CutOff}}) {
        authority.Inject(Service::Status, fault);
        EXPECT_THAT(Raised<ENFeException>([&] { call.Run(); }),
                    testing::StartsWith("WebService\r\n- Inativo ou Inoperante tente novamente.\r\n- "));
    }
}

} // namespace
} // namespace emissor::sefaz
