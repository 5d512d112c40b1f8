// A batch's way to the authority and back.
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/xml_cut.h"
#include "support/sockets.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using platform::ReadFile;
using sandbox::Fault;
using sandbox::Service;
using test::PassesSchema;
using test::Raised;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

class Sending : public test::NFeTest {
protected:
    std::string Failure(bool synchronous = false) {
        return Raised<ENFeException>([&] { component.SendBatch("7", true, synchronous); });
    }
};

struct Layout {
    core::TModeloDF model;
    core::TVersaoDF version;
    const char* state;
    const char* text;
    const char* batchService;
    const char* statusAction; ///< what follows the NF-e namespace
};

constexpr char kStatus2[] = "/wsdl/NfeStatusServico2";

class SendingEachLayout : public Sending, public testing::WithParamInterface<Layout> {};

TEST_P(SendingEachLayout, OutsideJudgesAcceptEveryRequestAndStoredNote) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const Layout& layout = GetParam();
    const auto schema = [&](const char* name) { return fmt::format("{}_v{}.xsd", name, layout.text); };
    UseLayout(layout.model, layout.version);
    settings.WebServices.SetUF(layout.state);
    settings.Geral.RetirarAcentos = false;
    AddNote(1).NFe.Emit.xNome = "Confecções A & B <Sul>";
    AddNote(2);

    ASSERT_TRUE(component.WebServices.StatusServico.Run());
    ASSERT_TRUE(component.SendBatchNumber(2603091430));

    const auto requests = authority.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(PassesSchema(requests[0].message, schema("consStatServ")));
    EXPECT_TRUE(PassesSchema(requests[1].message, schema("enviNFe")));
    EXPECT_TRUE(PassesSchema(requests[2].message, schema("consReciNFe")));
    EXPECT_EQ(requests[0].soapAction, fmt::format("\"{}{}\"", core::kNFeNamespace, layout.statusAction));
    EXPECT_THAT(requests[1].soapAction, HasSubstr(layout.batchService));
    EXPECT_THAT(requests[1].message, HasSubstr("<idLote>2603091430</idLote>"));
    for (const NotaFiscal& note : notes) {
        const auto record = authority.Document(note.Key()).value();
        const std::string stored = ReadFile(FileOf(note));
        EXPECT_TRUE(note.Confirmed);
        EXPECT_EQ(note.NFe.procNFe.nProt, record.protocolNumber);
        EXPECT_EQ(note.NFe.signature.DigestValue, record.digest);
        EXPECT_THAT(stored, HasSubstr(record.signedText + record.protocol));
        EXPECT_TRUE(Verifies(stored));
        EXPECT_TRUE(PassesSchema(stored, schema("procNFe")));
    }

    // The situation query and the voiding speak each layout's own version of their messages.
    ASSERT_TRUE(component.QuerySituation());
    ASSERT_EQ(authority.Requests(Service::Situation).size(), 2u);
    for (const sandbox::ReceivedRequest& request : authority.Requests(Service::Situation))
        EXPECT_TRUE(PassesSchema(request.message,
                                 fmt::format("consSitNFe_v{}.xsd", settings.Geral.MessageVersion(core::skConsulta))));
    component.WebServices.VoidNumberRange(kCnpj, "Numeracao pulada por falha do sistema", 2026,
                                          settings.Geral.ModeloDFCodigo(), 1, 10, 11);
    EXPECT_TRUE(PassesSchema(authority.Requests(Service::Voiding).back().message,
                             fmt::format("inutNFe_v{}.xsd", settings.Geral.MessageVersion(core::skInutilizacao))));
}

INSTANTIATE_TEST_SUITE_P(, SendingEachLayout,
                         testing::Values(Layout{core::moNFe, core::ve200, "SP", "2.00", "NfeRecepcao2", kStatus2},
                                         Layout{core::moNFe, core::ve310, "BA", "3.10", "NfeAutorizacao",
                                                "/wsdl/NfeStatusServico/NfeStatusServicoNF"},
                                         Layout{core::moNFCe, core::ve300, "RS", "3.00", "NfeRecepcao2", kStatus2},
                                         Layout{core::moNFCe, core::ve310, "RS", "3.10", "NfeAutorizacao", kStatus2},
                                         Layout{core::moNFCe, core::ve310, "AM", "3.10", "NfeRecepcao2", kStatus2}));

TEST_F(Sending, ShowsEachStageAndSavesEachExchange) {
    std::vector<TNFeProcessStatus> shown;
    component.OnStatusChange = [&](TNFeComponent& sender) { shown.push_back(sender.Status()); };
    settings.Arquivos.Salvar = settings.Arquivos.PastaMensal = true;
    authority.Inject(Service::Receipt, {Fault::Reject, 105, "Lote em processamento"});

    const NotaFiscal& note = Authorise(7);

    EXPECT_THAT(shown, ElementsAre(nsRecepcao, nsIdle, nsRetRecepcao, nsIdle));
    const TNFeRetRecepcao& receipt = component.WebServices.RetRecepcao;
    EXPECT_EQ(receipt.AccessKey, note.Key());
    EXPECT_EQ(receipt.ProtocolNumber, note.NFe.procNFe.nProt);
    EXPECT_EQ(receipt.cStat, 100);
    EXPECT_THAT(SavedFiles(), testing::UnorderedElementsAre(
                                  Key("7-env-lot.xml"), Key("7-rec.xml"), Key(receipt.ReceiptNumber + "-ped-rec.xml"),
                                  Key(receipt.ReceiptNumber + "-pro-rec.xml"), Key(note.Key() + "-nfe.xml")));
    EXPECT_EQ(ReadFile(Saved("201503/" + note.Key() + "-nfe.xml")) + "\r\n", ReadFile(FileOf(note)));

    TNFeRecibo& query = component.WebServices.Recibo;
    query.ReceiptNumber = receipt.ReceiptNumber;
    EXPECT_TRUE(query.Run());
    EXPECT_EQ(query.Answer.ProtNFe.ItemAt(0).chNFe, note.Key());
}

TEST_F(Sending, GivesUpOnABatchThatStaysInProcess) {
    authority.Inject(Service::Receipt, {Fault::Reject, 105, "Lote em processamento", Fault::kAlways});
    settings.WebServices.AguardarConsultaRet = 1500;
    AddNote();

    EXPECT_EQ(Failure(), "Lote em processamento");
    EXPECT_THAT(pauses, ElementsAre(1500, 1000, 2000, 3000, 4000, 5000));
    EXPECT_EQ(authority.Requests(Service::Receipt).size(), 6u);
    EXPECT_EQ(component.Status(), nsIdle);
    EXPECT_EQ(component.WebServices.RetRecepcao.Answer.ProtNFe.Count(), 1);

    pauses.clear();
    settings.WebServices.SetTentativas(2);
    settings.WebServices.SetIntervaloTentativas(2000);
    EXPECT_FALSE(component.WebServices.RetRecepcao.Run());
    EXPECT_THAT(pauses, ElementsAre(1500, 2000, 2000));
}

TEST_F(Sending, ListsAndDoesNotPrintWhatWasNotAuthorised) {
    struct Printer : TDANFEPrinter {
        std::vector<int> printed;
        void PrintDANFE(const core::TNFe* note) override { printed.push_back(note->Ide.nNF); }
    } printer;
    Authorise(1);
    notes.clear();
    component.SetDANFE(&printer);
    AddNote(1);
    AddNote(2);

    EXPECT_TRUE(component.SendBatch("8"));

    EXPECT_THAT(printer.printed, ElementsAre(2));
    EXPECT_EQ(component.WebServices.RetRecepcao.ResultMessage,
              "Nota(s) não confirmadas:\r\n1->" + notes.ItemAt(0).Message + "\r\n");
    EXPECT_EQ(notes.ItemAt(0).NFe.procNFe.cStat, 204);
}

TEST_F(Sending, ADenialIsStoredAndArchivedButARejectionIsNot) {
    settings.Arquivos.Salvar = settings.Arquivos.SalvarApenasNFeProcessadas = true;
    settings.Arquivos.PathNFe = folder.Path("arquivo");
    const NotaFiscal& note = AddNote();

    authority.Inject(Service::Batch, {Fault::Verdict, 778, "Rejeição: NCM &lt;inexistente&gt; & vencido"});
    EXPECT_EQ(Failure(), "Nota(s) não confirmadas:\r\n1->Rejeição: NCM &lt;inexistente&gt; & vencido\r\n");
    EXPECT_THAT(ReadFile(FileOf(note)), Not(HasSubstr("protNFe")));
    EXPECT_TRUE(platform::ListFiles(settings.Arquivos.PathNFe).empty());

    authority.Inject(Service::Batch, {Fault::Verdict, 110, "Uso Denegado: A & B"});
    EXPECT_THAT(Failure(), HasSubstr("1->Uso Denegado: A & B"));
    EXPECT_THAT(ReadFile(FileOf(note)), HasSubstr("<cStat>110</cStat><xMotivo>Uso Denegado: A &amp; B<"));
    EXPECT_EQ(platform::ListFiles(settings.Arquivos.PathNFe).size(), 1u);
}

TEST_F(Sending, SynchronouslyTakesTheVerdictWithoutPolling) {
    UseLayout(core::moNFe, core::ve310);
    const NotaFiscal& note = AddNote();

    authority.Inject(Service::Batch, {Fault::Reject, 656, "Consumo Indevido"});
    EXPECT_EQ(Failure(true), "Consumo Indevido");
    authority.Inject(Service::Batch, {Fault::Verdict, 778, "NCM inexistente"});
    EXPECT_EQ(Failure(true), "NCM inexistente");
    EXPECT_TRUE(component.SendBatch("7", false, true));

    EXPECT_TRUE(note.Confirmed);
    const std::string stored = ReadFile(FileOf(note));
    EXPECT_THAT(stored, HasSubstr(authority.Document(note.Key())->protocol));
    EXPECT_TRUE(Verifies(stored));
    if (!test::OfficialSchemas().empty()) {
        EXPECT_TRUE(PassesSchema(stored, "procNFe_v3.10.xsd"));
    }
    EXPECT_THAT(ReadFile(Saved("7-pro-lot.xml")), HasSubstr("<cStat>100</cStat>"));
    EXPECT_TRUE(authority.Requests(Service::Receipt).empty());

    notes.clear();
    AddNote(2);
    authority.Inject(Service::Batch, {Fault::Foreign});
    EXPECT_EQ(Failure(true), "Nota(s) não confirmadas:\r\n2->\r\n");
}

TEST_F(Sending, ASynchronousBatchThatGetsAReceiptIsPolled) {
    AddNote(1);
    EXPECT_TRUE(component.SendBatch("7", false, true));
    EXPECT_TRUE(notes.ItemAt(0).Confirmed);

    notes.clear();
    UseLayout(core::moNFe, core::ve310);
    AddNote(2);
    AddNote(3);
    EXPECT_TRUE(component.SendBatch("8", false, true));
    EXPECT_TRUE(notes.ItemAt(1).Confirmed);
}

TEST_F(Sending, TakesOneToFiftyNotesOfAtMost500Kilobytes) {
    EXPECT_EQ(Failure(), "ERRO: Nenhuma NF-e adicionada ao Lote");
    for (int number = 1; number <= 50; ++number)
        AddNote(number, 1);
    EXPECT_TRUE(component.SendBatch("7"));
    EXPECT_EQ(authority.Documents().size(), 50u);

    AddNote(51);
    EXPECT_EQ(Failure(), "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
    EXPECT_FALSE(notes.ItemAt(50).IsSigned());

    notes.clear();
    std::string& filler = AddNote(52).NFe.InfAdic.infCpl;
    filler = "x";
    filler.append(512001 - notes.BatchXml("2.00", "9", "").size(), 'x');
    EXPECT_EQ(Raised([&] { component.WebServices.SendBatch("9"); }),
              "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
    EXPECT_EQ(authority.Requests(Service::Batch).size(), 1u);
    filler.pop_back();
    component.WebServices.Recepcao.Run();
    EXPECT_EQ(authority.Requests(Service::Batch).size(), 2u);
}

TEST_F(Sending, GoesThroughTheProxy) {
    const test::TunnelProxy proxy("YW5hOnNlbmhhLWRvLXByb3h5");
    settings.WebServices.ProxyHost = "127.0.0.1";
    settings.WebServices.ProxyPort = std::to_string(proxy.Port());
    settings.WebServices.ProxyUser = "ana";
    settings.WebServices.ProxyPass = "senha-do-proxy";

    EXPECT_TRUE(Authorise().Confirmed);
    EXPECT_EQ(proxy.Tunnels(), 2);
}

TEST_F(Sending, OneUnwritableFileDoesNotCostTheOtherNotesTheirProtocols) {
    AddNote(1);
    AddNote(2);
    notes.SignAll();
    notes.ItemAt(0).FileName = rootFile + "/nota.xml";

    EXPECT_THAT(Raised<ENFeException>([&] { component.WebServices.SendBatch("7"); }), HasSubstr("Erro ao salvar ."));

    EXPECT_TRUE(notes.ItemAt(0).Confirmed);
    for (const NotaFiscal& note : notes)
        EXPECT_THAT(ReadFile(FileOf(note)), HasSubstr("<nProt>"));
}

} // namespace
} // namespace emissor::sefaz
