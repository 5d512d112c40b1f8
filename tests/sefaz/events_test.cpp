// Events sent to the authority, and the registered events that are stored.
#include "core/dfe_util.h"
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using platform::ReadFile;
using sandbox::Fault;
using sandbox::Service;
using test::Raised;
using testing::HasSubstr;
using testing::Not;

// Tests add events to the component's EventoNFe, send them with SendEvents and read the outcome
// from the same items: the authority's reply goes to RetInfEvento beside the InfEvento that was
// sent. The sandbox authority keeps the requests for inspection and can be told to spoil or edit
// its next answer.
class Events : public test::NFeTest {
protected:
    // The key may stay empty when a note is loaded: SendEvents then takes it from the note.
    // Correction and justification get the same text, so that either kind of event has its field
    // filled.
    TInfEvento& AddEvent(core::TTpEvento type, const std::string& key = {}) {
        TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
        event.tpEvento = type;
        event.chNFe = key;
        event.CNPJ = kCnpj;
        event.dhEvento = now;
        event.detEvento.xCorrecao = event.detEvento.xJust = "Valores trocados na digitacao & conferencia";
        return event;
    }
    const TRetInfEvento& Result(int index = 0) { return component.EventoNFe.Evento.ItemAt(index).RetInfEvento; }
    // Valid only after SendEvents has set the Id. For "ID110111", a 44-digit key and "01", the
    // name starts with the 52 digits left when "ID" is dropped; the sequence at the end gives each
    // event of a note its own file.
    std::string StoredEvent(int index = 0) {
        return Saved(core::DFeUtil::DigitsOnly(component.EventoNFe.Evento.ItemAt(index).InfEvento.Id) +
                     "-procEventoNFe.xml");
    }
};

TEST_F(Events, ACancellationIsRegisteredStoredAndSeenByTheSituationQuery) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    settings.Arquivos.Salvar = true;
    settings.Arquivos.PathCan = folder.Path("canceladas");
    const NotaFiscal& note = Authorise(1);
    // A copy, because the situation query below puts the cancellation's protocol in the note's
    // place for it.
    const std::string authorisation = note.NFe.procNFe.nProt;
    // Neither the key nor the protocol of the note is given. The expected Id and the nProt in the
    // request show that both are filled in from the authorised note.
    AddEvent(core::teCancelamento);

    EXPECT_TRUE(component.SendEvents(12));

    const TRetInfEvento& result = Result();
    const std::string stored = ReadFile(StoredEvent());
    EXPECT_EQ(result.cStat, 135);
    EXPECT_EQ(result.XML, stored);
    // The Id is "ID", the event code, the note's key and the sequence in two digits.
    EXPECT_EQ(component.EventoNFe.Evento.ItemAt(0).InfEvento.Id, "ID110111" + note.Key() + "01");
    EXPECT_THAT(authority.Requests(Service::Event).back().message, HasSubstr("<nProt>" + authorisation));
    EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::Event).back().message, "envEventoCancNFe_v1.00.xsd"));
    EXPECT_TRUE(test::PassesSchema(stored, "procEventoCancNFe_v1.00.xsd"));
    EXPECT_TRUE(Verifies(stored, "infEvento"));
    // Exactly three files: request and answer are named after batch number 12, the proof after the
    // event.
    EXPECT_THAT(platform::ListFiles(settings.Arquivos.CanFolder()),
                testing::UnorderedElementsAre("12-ped-eve.xml", "12-eve.xml", testing::EndsWith("-procEventoNFe.xml")));

    // Read before the query, to show that the query leaves the stored note untouched.
    const std::string storedNote = ReadFile(FileOf(note));
    // An authority that still answers with the group of the former cancellation service as well.
    authority.Inject(Service::Situation, {Fault::Edit, 0, "", 1, {}, [&](std::string body) {
                                              const std::string group = fmt::format(
                                                  "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><cStat>101"
                                                  "</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><chNFe>"
                                                  "{}</chNFe><nProt>{}</nProt></infCanc></retCancNFe>",
                                                  note.Key(), result.nProt);
                                              // Placed just before the closing tag, after the
                                              // events. The fault's count is 1, so the second
                                              // query further down is answered without this group.
                                              return body.insert(body.find("</retConsSitNFe>"), group);
                                          }});
    EXPECT_TRUE(component.QuerySituation());
    // A reference, so the checks after the second query see that query's result.
    const TNFeConsulta& query = component.WebServices.Consulta;
    EXPECT_EQ(query.cStat, 101);
    EXPECT_EQ(query.retCancNFe.cStat, 101);
    EXPECT_EQ(query.ProtocolNumber, result.nProt);
    // The added group reports the same cancellation but is not an event, so the count stays at
    // one.
    EXPECT_EQ(query.procEventoNFe.Count(), 1);
    EXPECT_THAT(query.EventsReport, HasSubstr("Quantidade total de eventos: 1\r\n\r\nNúmero de sequência: 1\r\n"
                                              "Código do evento: 110111\r\nDescrição do evento: Cancelamento"));
    EXPECT_FALSE(note.Confirmed);
    // In memory the note now carries the cancellation's protocol, while its file keeps the
    // authorisation's.
    EXPECT_EQ(note.NFe.procNFe.nProt, result.nProt);
    EXPECT_EQ(ReadFile(FileOf(note)), storedNote);
    EXPECT_THAT(storedNote, HasSubstr("<nProt>" + authorisation));

    // The events of one note do not stay behind for the next.
    Authorise(2);
    EXPECT_TRUE(component.QuerySituation());
    EXPECT_EQ(query.cStat, 100);
    EXPECT_TRUE(query.procEventoNFe.empty());
    EXPECT_EQ(query.retCancNFe.cStat, 0);
}

TEST_F(Events, ARefusedRepeatNeverTakesThePlaceOfTheRegisteredEvent) {
    Authorise(1);
    AddEvent(core::teCCe);
    EXPECT_TRUE(component.SendEvents(1));
    const std::string stored = ReadFile(StoredEvent());
    // Copied by value, since the next send overwrites the result it comes from.
    const std::string protocol = Result().nProt;
    EXPECT_TRUE(Verifies(stored, "infEvento"));

    // True although the event is refused: the return value tells of the exchange, and the fate of
    // each event is in its own cStat.
    EXPECT_TRUE(component.SendEvents(2));
    EXPECT_EQ(Result().cStat, 573);
    EXPECT_EQ(ReadFile(StoredEvent()), stored);
    // The refusal is no registration: it is neither presented nor kept as one.
    EXPECT_THAT(Result().XML, Not(HasSubstr("procEventoNFe")));
    // Counts the proofs under all names, so a refusal stored beside the first one would show too.
    EXPECT_EQ(SavedFiles("-procEventoNFe").size(), 1u);
    EXPECT_THAT(stored, HasSubstr("<nProt>" + protocol));

    // Neither does a failed exchange, nor an answer about other notes.
    for (const Fault& fault : {Fault{Fault::Reject, 656, "Rejeicao: Consumo Indevido"}, Fault{Fault::NoResult},
                               Fault{Fault::CutOff}, Fault{Fault::Foreign}}) {
        authority.Inject(Service::Event, fault);
        const std::string raised = Raised<ENFeException>([&] { component.SendEvents(3); });
        // The message is only printed when the comparison fails; what counts in this loop is that
        // the proof keeps its bytes.
        EXPECT_EQ(ReadFile(StoredEvent()), stored) << raised;
    }
    EXPECT_EQ(Raised<ENFeException>([&] {
                  authority.Inject(Service::Event, {Fault::Reject, 656, "Rejeicao: Consumo Indevido"});
                  component.SendEvents(4);
              }),
              "Rejeicao: Consumo Indevido");
}

TEST_F(Events, EachAnswerGoesToItsOwnEventWhateverItsPlace) {
    // A copy of the key, which both events name explicitly. Only the sequence, 1 and 2, tells
    // their Ids apart.
    const std::string key = Authorise(1).Key();
    AddEvent(core::teCCe, key);
    TInfEvento& second = AddEvent(core::teCCe, key);
    second.nSeqEvento = 2;
    second.detEvento.xCorrecao = "Onde se le caixa, leia-se fardo";
    // The authority answers the second event first.
    authority.Inject(Service::Event, {Fault::Edit, 0, "", 1, {}, [](std::string body) {
                                          const auto first = FindElement(body, "retEvento").value();
                                          const auto second = FindElement(body, "retEvento", first.End()).value();
                                          // The found text is a view into body, so it must be
                                          // copied before the erase shifts or overwrites those
                                          // bytes.
                                          const std::string moved(second.text);
                                          // The second element lies behind the first, so erasing
                                          // it leaves first.begin correct for the insert.
                                          // Inserting first would make second.begin stale.
                                          body.erase(second.begin, second.text.size());
                                          return body.insert(first.begin, moved);
                                      }});

    EXPECT_TRUE(component.SendEvents(7));

    // The authority registers the events in the order sent; only its answer was turned round.
    // Entry i is therefore the true outcome of event i, and matching replies by position would
    // swap the two protocols.
    const auto registered = authority.Document(key)->events;
    ASSERT_EQ(registered.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Result(i).cStat, 135);
        EXPECT_EQ(Result(i).nProt, registered[i].protocolNumber);
        const std::string stored = ReadFile(StoredEvent(i));
        EXPECT_THAT(stored, HasSubstr("<nProt>" + registered[i].protocolNumber));
        EXPECT_THAT(stored, HasSubstr(fmt::format("<nSeqEvento>{}</nSeqEvento>", i + 1)));
        EXPECT_TRUE(Verifies(stored, "infEvento"));
    }
}

TEST_F(Events, EveryKindIsJudgedByItsSchemaAndItsStoredFormVerifies) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    // The four manifestation events are the recipient's, so they need a note that someone else
    // issued to this firm's CNPJ.
    const std::string supplied = authority.AddSupplierNote({.recipientCnpj = kCnpj, .recipientName = "Confecções Sul"});
    const std::string authorised = Authorise(9).Key();
    // Signed but never sent: the EPEC event announces a note that the authority does not have yet.
    NotaFiscal& contingency = AddNote(8);
    contingency.Sign();
    const std::string own = contingency.Key();

    struct Case {
        core::TTpEvento type;
        std::string key;
        const char* request;
        const char* proof;
    };
    const Case cases[] = {
        {core::teCCe, authorised, "envCCe_v1.00.xsd", "procCCeNFe_v1.00.xsd"},
        {core::teManifDestCiencia, supplied, "envConfRecebto_v1.00.xsd", "procConfRecebtoNFe_v1.00.xsd"},
        {core::teManifDestConfirmacao, supplied, "envConfRecebto_v1.00.xsd", "procConfRecebtoNFe_v1.00.xsd"},
        {core::teManifDestDesconhecimento, supplied, "envConfRecebto_v1.00.xsd", "procConfRecebtoNFe_v1.00.xsd"},
        {core::teManifDestOperNaoRealizada, supplied, "envConfRecebto_v1.00.xsd", "procConfRecebtoNFe_v1.00.xsd"},
        {core::teEPECNFe, own, "envEPEC_v1.00.xsd", "procEPEC_v1.00.xsd"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(core::TpEventoToCode(item.type));
        // Leaves only the event of this case, so that Result() and StoredEvent() with index 0
        // refer to it.
        component.EventoNFe.Evento.clear();
        TInfEvento& event = AddEvent(item.type, item.key);
        // The national environment receives all but the correction letter, which goes to the note's state.
        event.cOrgao = item.type == core::teCCe ? 0 : 91;
        // These values describe the contingency note and serve the EPEC case. They are set for the
        // other kinds as well, whose schemas show that none of them slips into the request.
        TDetEvento& detail = event.detEvento;
        detail.cOrgaoAutor = 35;
        detail.verAplic = "Emissor 1.0";
        detail.dhEmi = now;
        detail.tpNF = core::tnSaida;
        detail.IE = contingency.NFe.Emit.IE;
        detail.dest = {.UF = contingency.NFe.Dest.EnderDest.UF, .CNPJCPF = contingency.NFe.Dest.CNPJCPF};
        detail.vNF = contingency.NFe.Total.ICMSTot.vNF;

        ASSERT_TRUE(component.SendEvents(5)) << log;
        // Either status counts as a registration here.
        EXPECT_TRUE(Result().cStat == 135 || Result().cStat == 136) << Result().xMotivo;
        const std::string stored = ReadFile(StoredEvent());
        EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::Event).back().message, item.request));
        EXPECT_TRUE(test::PassesSchema(stored, item.proof));
        EXPECT_TRUE(Verifies(stored, "infEvento"));
    }
    // Looks at the last case only, the EPEC event with cOrgao 91, which must have gone to the
    // national environment's service.
    EXPECT_EQ(component.WebServices.EnvEvento.ServiceKind, core::skRecepcaoEventoAN);
}

TEST_F(Events, TakesOneToTwentyEvents) {
    EXPECT_EQ(Raised<ENFeException>([&] { component.SendEvents(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
    // Zero and 21 are the nearest counts outside the range. That all 21 events are alike does not
    // matter, since the number is refused first.
    for (int i = 0; i < 21; ++i)
        AddEvent(core::teCCe, "35150311222333000181550010000000011000000019");
    EXPECT_EQ(Raised<ENFeException>([&] { component.SendEvents(1); }),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
    // Asks for requests to any service: both limits must act before anything goes out.
    EXPECT_TRUE(authority.Requests().empty());
}

} // namespace
} // namespace emissor::sefaz
