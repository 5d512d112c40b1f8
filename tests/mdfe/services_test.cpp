// A manifest's way to the authority and back, and its events.
#include "core/digits.h"
#include "mdfe/mdfe_test.h"
#include "mdfe/mdfe_util.h"
#include "mdfe/mdfe_writer.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::test {
namespace {

using namespace mdfe;
using platform::ReadFile;
using sandbox::Fault;
using sandbox::Service;
using testing::HasSubstr;
using testing::Not;

// Drives the manifest component through whole exchanges with a sandbox authority, then compares
// what was sent, what the authority recorded and what lies on disk. The tests share the component,
// settings and authority of the base fixture, and a fault or setting has to be in place before the
// call it is meant to affect. A manifest is normally authorised first, because the closing and
// cancelling helpers take the protocol number that the authorisation left in it. Parameterised
// fixtures repeat the exchange for each modal and for the states in which a cancelled manifest can
// be queried. Several tests damage an answer or a file on purpose and check that the stored proof
// is still what it was.
class Services : public MDFeTest {
protected:
    /// Sends the sample manifest of that modal, which the authority authorises.
    Manifesto& Authorised(TMDFeModal modal = moRodoviario) {
        Manifesto& manifest = AddManifest({.modal = modal});
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference. If the sending fails, the test is marked as failed
        // but still goes on with a manifest that has no protocol.
        EXPECT_TRUE(component.SendBatchNumber(15, false));
        return manifest;
    }

    // Empties the list before adding, so the component holds one event at a time and it is found
    // at index 0. References to an event from an earlier call are no longer valid after this one.
    // The returned reference points into the component's own list: what the caller sets is what
    // gets sent, and what the sending fills in can be read through it.
    TInfEvento& NewEvent(core::TTpEvento type) {
        component.EventoMDFe.Evento.clear();
        TInfEvento& event = component.EventoMDFe.Evento.NewItem().InfEvento;
        event.tpEvento = type;
        event.dhEvento = now;
        return event;
    }

    bool Close(const Manifesto& manifest) {
        TInfEvento& event = NewEvent(core::teEncerramento);
        // Replaces the whole detail, so fields not named here go back to their defaults. The type
        // and the time set by NewEvent are kept, since they belong to the event and not to its
        // detail. The manifest must already be authorised, or nProt would be empty.
        event.detEvento = {.nProt = manifest.MDFe.procMDFe.nProt, .dtEnc = now, .cUF = 31, .cMun = 3106200};
        return component.SendEvents(21);
    }

    bool Cancel(const Manifesto& manifest) {
        TInfEvento& event = NewEvent(core::teCancelamento);
        event.detEvento.nProt = manifest.MDFe.procMDFe.nProt;
        event.detEvento.xJust = "CARGA DEVOLVIDA AO REMETENTE";
        return component.SendEvents(22);
    }
};

class SendingEachModal : public Services, public testing::WithParamInterface<TMDFeModal> {};

TEST_P(SendingEachModal, OutsideJudgesAcceptEveryRequestAndTheStoredManifest) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    ASSERT_TRUE(component.WebServices.StatusServico.Run());
    const Manifesto& manifest = Authorised(GetParam());

    const auto requests = authority.Requests();
    // One request for the status, one for the batch and one for its receipt, in that order. This
    // is an ASSERT because the lines below index the list and would read past its end if a request
    // were missing.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(PassesSchema(requests[0].message, "consStatServMDFe_v1.00.xsd"));
    EXPECT_TRUE(PassesSchema(requests[1].message, "enviMDFe_v1.00.xsd"));
    EXPECT_TRUE(PassesSchema(requests[2].message, "consReciMDFe_v1.00.xsd"));
    EXPECT_THAT(requests[1].message, HasSubstr("<idLote>15</idLote>"));
    EXPECT_EQ(requests[1].target, "/ws/MDFerecepcao/MDFeRecepcao.asmx");

    const auto record = authority.Document(manifest.Key()).value();
    const std::string stored = ReadFile(StoredPath(manifest));
    EXPECT_TRUE(manifest.Confirmed);
    EXPECT_EQ(manifest.MDFe.procMDFe.nProt, record.protocolNumber);
    // The signed text and the protocol have to stand side by side in the file, byte for byte as
    // the authority holds them. A file written anew from the model would fail here even if its
    // values were the same.
    EXPECT_THAT(stored, HasSubstr(record.signedText + record.protocol));
    EXPECT_TRUE(Verifies(stored, "infMDFe"));
    EXPECT_TRUE(PassesSchema(stored, "procMDFe_v1.00.xsd"));
}

INSTANTIATE_TEST_SUITE_P(, SendingEachModal, testing::Values(moRodoviario, moAereo, moAquaviario, moFerroviario));

TEST_F(Services, SendsExactlyOneManifest) {
    // Both bounds are tried: no manifest, then two. The exception has to come before anything goes
    // out, so the request list is still empty after both attempts.
    EXPECT_EQ(Raised<EMDFeException>([&] { component.SendBatch("1"); }), "ERRO: Nenhum MDF-e adicionado ao Lote");
    AddManifest();
    AddManifest({.number = 2});
    EXPECT_EQ(Raised<EMDFeException>([&] { component.SendBatch("1"); }),
              "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
    EXPECT_THAT(authority.Requests(), testing::IsEmpty());
    EXPECT_THAT(log, HasSubstr("Quantidade atual: 2"));
}

TEST_F(Services, PollsAFixedSecondApartAndGivesUp) {
    settings.WebServices.SetTentativas(3);
    authority.Inject(Service::MdfeReceipt, {Fault::Reject, 105, "Lote em processamento", Fault::kAlways});
    AddManifest();
    EXPECT_THAT(Raised<EMDFeException>([&] { component.SendBatch("1"); }), HasSubstr("Lote em processamento"));
    EXPECT_EQ(authority.Requests(Service::MdfeReceipt).size(), 4u);
    // Three attempts are allowed after the first query, which makes four requests. The first goes
    // out with a pause of 0 and each later one waits 1000 ms, so the component gives up after 3000
    // ms of waiting. The pause does not grow from one attempt to the next.
    EXPECT_EQ(pauses, (std::vector<int>{0, 1000, 1000, 1000}));
    EXPECT_EQ(component.Status(), msIdle);
}

TEST_F(Services, ListsTheManifestThatWasNotAuthorised) {
    authority.Inject(Service::MdfeBatch, {Fault::Verdict, 611, "Rejeicao: Existe MDF-e nao encerrado"});
    AddManifest({.number = 27});
    // The message names the manifest by its number, 27, followed by the authority's reason, and
    // each entry ends with a line break.
    EXPECT_EQ(Raised<EMDFeException>([&] { component.SendBatch("1"); }),
              "Conhecimento(s) não confirmado(s):\r\n27->Rejeicao: Existe MDF-e nao encerrado\r\n");
    // The manifest's file is there although it was refused, but it must not carry a protocol, or
    // it would look like an authorised one.
    EXPECT_THAT(ReadFile(StoredPath(component.Manifestos.ItemAt(0))), Not(HasSubstr("<protMDFe")));
}

TEST_F(Services, ClosingKeepsTheAuthorisationInTheStoredManifest) {
    const Manifesto& manifest = Authorised();
    component.WebServices.ConsultaMDFeNaoEnc.CNPJ = kCnpj;
    ASSERT_TRUE(component.WebServices.ConsultaMDFeNaoEnc.Run());
    ASSERT_EQ(component.WebServices.ConsultaMDFeNaoEnc.InfMDFe.size(), 1u);
    EXPECT_EQ(component.WebServices.ConsultaMDFeNaoEnc.InfMDFe[0].chMDFe, manifest.Key());

    ASSERT_TRUE(Close(manifest));
    // Kept as it was: a closed manifest's situation is no success.
    component.WebServices.Consulta.AccessKey = manifest.Key();
    EXPECT_FALSE(component.WebServices.Consulta.Run());
    EXPECT_EQ(component.WebServices.Consulta.cStat, 132);
    const std::string stored = ReadFile(StoredPath(manifest));
    // The stored file goes on proving the authorisation with status 100. If the 132 from the query
    // were written over it, the file would lose the protocol that makes it valid.
    EXPECT_THAT(stored, HasSubstr("<cStat>100</cStat>"));
    EXPECT_THAT(stored, Not(HasSubstr("<cStat>132</cStat>")));
    EXPECT_TRUE(Verifies(stored, "infMDFe"));

    // The same service object runs a second time, so the entry from its first answer must be gone
    // and not merely added to.
    ASSERT_TRUE(component.WebServices.ConsultaMDFeNaoEnc.Run());
    EXPECT_THAT(component.WebServices.ConsultaMDFeNaoEnc.InfMDFe, testing::IsEmpty());

    // Placed this late so that everything above is still checked on a machine without the schemas;
    // only the three schema checks are left out.
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    EXPECT_TRUE(PassesSchema(authority.Requests(Service::MdfeSituation).at(0).message, "consSitMDFe_v1.00.xsd"));
    EXPECT_TRUE(PassesSchema(authority.Requests(Service::MdfeNotClosed).at(0).message, "consMDFeNaoEnc_v1.00.xsd"));
    EXPECT_TRUE(PassesSchema(authority.Requests(Service::MdfeEvent).at(0).message, "eventoMDFe_v1.00.xsd"));
}

TEST_F(Services, AnEventAnsweredForAnotherManifestTypeOrSequenceIsNoSuccess) {
    // The answer names another manifest, or this one with another type of event or another sequence than the one
    // sent. The authority may hold the event all the same: the clerk is sent to its word before sending again.
    const auto replacing = [](std::string from, std::string to) {
        // Captures both texts by value, because the edit runs after this outer call has returned
        // and its parameters are gone. If the text to replace is not found, an empty answer is
        // given instead of the untouched envelope, so a pattern that no longer matches cannot let
        // a genuine answer through.
        return Fault{.kind = Fault::Edit, .edit = [from, to](std::string envelope) {
                         const std::size_t at = envelope.find(from);
                         return at == std::string::npos ? std::string() : envelope.replace(at, from.size(), to);
                     }};
    };
    const struct {
        const char* what;
        Fault fault;
        int sequence;
    } cases[] = {
        // Each its own sequence: the authority registers each event, and a sequence sent again would be a repeat.
        {"another type", replacing("<tpEvento>110114</tpEvento>", "<tpEvento>110112</tpEvento>"), 1},
        {"another sequence", replacing("<nSeqEvento>2</nSeqEvento>", "<nSeqEvento>3</nSeqEvento>"), 2},
        {"another manifest", {Fault::Foreign}, 4},
    };
    Authorised();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        authority.Inject(Service::MdfeEvent, each.fault);
        TInfEvento& driver = NewEvent(core::teInclusaoCondutor);
        driver.nSeqEvento = each.sequence;
        driver.detEvento = {.xNome = "Joao Batista Lima", .CPF = "39053344705"};
        EXPECT_THAT(Raised<EMDFeException>([&] { component.SendEvents(23); }),
                    testing::AllOf(testing::StartsWith("O WebService não respondeu sobre o evento enviado."),
                                   testing::HasSubstr("consulte a situação do MDF-e")));
        EXPECT_TRUE(component.WebServices.EnvEvento.AnswerLost);
        const TRetInfEvento& answer = component.EventoMDFe.Evento.at(0).RetInfEvento;
        // The answer's fields stay at their defaults, a status of 0 and no protocol, so nothing
        // from the mismatched answer can be taken for a registration. For the same reason no
        // processed event is written to disk.
        EXPECT_EQ(answer.cStat, 0);
        EXPECT_THAT(answer.nProt, testing::IsEmpty());
        EXPECT_THAT(SavedFiles("procEventoMDFe"), testing::IsEmpty());
    }
}

TEST_F(Services, EachEventPassesItsSchemasAndIsStoredWithItsAnswer) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const Manifesto& manifest = Authorised();
    TInfEvento& driver = NewEvent(core::teInclusaoCondutor);
    driver.detEvento = {.xNome = "Joao Batista Lima", .CPF = "39053344705"};
    // This lot number is larger than a 32-bit integer can hold. It has to come through the call,
    // the idLote field and the file name without being cut.
    ASSERT_TRUE(component.SendEvents(2603091430123));
    EXPECT_EQ(component.EventoMDFe.idLote, 2603091430123);
    EXPECT_EQ(SavedFiles("2603091430123-ped-eve.xml").size(), 1u);
    ASSERT_TRUE(Close(manifest));

    const auto events = authority.Requests(Service::MdfeEvent);
    ASSERT_EQ(events.size(), 2u);
    for (const auto& request : events)
        EXPECT_TRUE(PassesSchema(request.message, "eventoMDFe_v1.00.xsd"));
    EXPECT_THAT(events[0].message, HasSubstr("<evIncCondutorMDFe><descEvento>Inclusao Condutor</descEvento>"));
    EXPECT_THAT(events[1].message, HasSubstr(fmt::format("<nProt>{}</nProt>", manifest.MDFe.procMDFe.nProt)));

    // The closing is at index 0 although it was sent second, because Close emptied the list of the
    // driver event first. The two requests are still both in the authority's own record.
    const TInfEventoCollectionItem& closing = component.EventoMDFe.Evento.ItemAt(0);
    EXPECT_EQ(closing.RetInfEvento.cStat, 135);
    // The file is named by the digits of the event's Id alone, without its leading letters.
    const std::string stored = ReadFile(Saved(core::KeepDigits(closing.InfEvento.Id) + "-procEventoMDFe.xml"));
    EXPECT_EQ(stored, closing.RetInfEvento.XML);
    EXPECT_TRUE(PassesSchema(stored, "procEventoMDFe_v1.00.xsd"));
    EXPECT_TRUE(Verifies(stored, "infEvento"));
}

TEST_F(Services, ACancellationTakesTheManifestsProtocol) {
    const Manifesto& manifest = Authorised();
    TInfEvento& event = NewEvent(core::teCancelamento);
    // Only the reason is given. The CNPJ, the key, the protocol and the sequence 1 are filled in
    // during the sending, from the manifest that is loaded, and are read back below through the
    // same reference.
    event.detEvento.xJust = "Carga devolvida ao remetente antes da partida";
    ASSERT_TRUE(component.SendEvents(31));
    EXPECT_EQ(event.CNPJ, kCnpj);
    EXPECT_EQ(event.chMDFe, manifest.Key());
    EXPECT_EQ(event.detEvento.nProt, manifest.MDFe.procMDFe.nProt);
    EXPECT_EQ(event.nSeqEvento, 1);
    EXPECT_EQ(authority.Document(manifest.Key())->state, sandbox::DocumentRecord::Cancelled);
    // An if and not the skip macro, because the duplicate check further down needs no schemas and
    // should still run.
    if (!OfficialSchemas().empty()) {
        EXPECT_TRUE(PassesSchema(authority.Requests(Service::MdfeEvent).at(0).message, "eventoMDFe_v1.00.xsd"));
    }

    // The list still holds the event just registered, with the same type and sequence 1, so
    // sending it under another lot number is refused as a repeat.
    EXPECT_THAT(Raised<EMDFeException>([&] { component.SendEvents(32); }), HasSubstr("Duplicidade de Evento"));
}

TEST_F(Services, ARefusedEventRaisesItsReasonAndKeepsNoAnswer) {
    Authorised();
    TInfEvento& event = NewEvent(core::teCancelamento);
    // A protocol that the caller gives is sent as it stands and not replaced by the manifest's
    // own; that is why the authority gets to refuse it.
    event.detEvento = {.nProt = "935150000000099", .xJust = "Protocolo digitado errado pelo usuario"};
    EXPECT_THAT(Raised<EMDFeException>([&] { component.SendEvents(33); }), HasSubstr("Protocolo de Autorizacao"));
    EXPECT_EQ(component.EventoMDFe.Evento.ItemAt(0).RetInfEvento.nProt, "");
    EXPECT_THAT(SavedFiles("procEventoMDFe"), testing::IsEmpty());
}

TEST_F(Services, AnAnswerWithoutAProtocolChangesNothing) {
    const Manifesto& manifest = Authorised();
    const std::string before = ReadFile(StoredPath(manifest));
    authority.Inject(Service::MdfeSituation, {Fault::Reject, 656, "Rejeicao: Consumo Indevido"});
    component.WebServices.Consulta.AccessKey = manifest.Key();
    EXPECT_FALSE(component.WebServices.Consulta.Run());
    // The key that was asked for has to outlast the refusal, since an answer of this kind may
    // bring none of its own.
    EXPECT_EQ(component.WebServices.Consulta.AccessKey, manifest.Key());
    EXPECT_EQ(component.WebServices.Consulta.ResultMessage, "Rejeicao: Consumo Indevido");
    EXPECT_EQ(ReadFile(StoredPath(manifest)), before);
    EXPECT_EQ(manifest.MDFe.procMDFe.nProt, authority.Document(manifest.Key())->protocolNumber);
}

TEST_F(Services, BadAnswersRaiseAndHarmNoStoredFile) {
    const Manifesto& manifest = Authorised();
    const std::string before = ReadFile(StoredPath(manifest));
    for (const Fault::Kind kind : {Fault::CutOff, Fault::NoResult, Fault::HtmlPage, Fault::SoapFault, Fault::Foreign}) {
        authority.Inject(Service::MdfeSituation, {kind});
        component.WebServices.Consulta.AccessKey = manifest.Key();
        try {
            // Some of these answers may raise and others may just return false, and the loop
            // accepts either. What it insists on is that the stored file has not changed and that
            // the component is idle again, ready for the next call.
            component.WebServices.Consulta.Run();
        } catch (const EMDFeException&) {
        }
        EXPECT_EQ(ReadFile(StoredPath(manifest)), before) << kind;
        EXPECT_EQ(component.Status(), msIdle);
    }
    EXPECT_THAT(Raised<EMDFeException>([&] {
                    authority.Inject(Service::MdfeSituation, {Fault::HtmlPage});
                    component.QuerySituation();
                }),
                HasSubstr("Service Unavailable"));
}

TEST_F(Services, TheSituationOfALoadedManifestJoinsItsProtocol) {
    const Manifesto& sent = Authorised();
    // A copy, because sent refers to an item of the list and is no longer valid once the list is
    // cleared on the next line.
    const std::string key = sent.Key();
    component.Manifestos.clear();
    // With the stored file gone, the protocol can only come from the query. It is then expected in
    // the file that was loaded, assinado.xml, and not in a new one under the usual name.
    platform::RemoveFile(Saved(key + "-mdfe.xml"));

    // Only the signed text, as another program might have kept it.
    const std::string signedText = authority.Document(key)->signedText;
    platform::WriteFileWhole(folder.Path("assinado.xml"), signedText);
    ASSERT_TRUE(component.Manifestos.AddFromXmlFile(folder.Path("assinado.xml")));
    ASSERT_TRUE(component.QuerySituation());
    const Manifesto& loaded = component.Manifestos.ItemAt(0);
    EXPECT_TRUE(loaded.Confirmed);
    EXPECT_THAT(ReadFile(folder.Path("assinado.xml")), HasSubstr(signedText + authority.Document(key)->protocol));
}

TEST_F(Services, TheStoredNamesDifferOnlyInCase) {
    Manifesto& manifest = Authorised();
    ASSERT_TRUE(manifest.SaveToFile());
    // The listing gives names as they are on disk, and there the exact spelling with capitals does
    // not occur. Asking for that spelling still finds the one file, because the file system
    // ignores case, so saving again makes no second copy.
    EXPECT_EQ(SavedFiles(".xml").count(manifest.Key() + "-MDFe.xml"), 0u);
    EXPECT_EQ(SavedFiles(manifest.Key()).size(), 1u);
    EXPECT_TRUE(platform::FileExists(Saved(manifest.Key() + "-MDFe.xml")));
}

TEST_F(Services, TheGenericCallSendsTheCallersMessageAndSavesNothing) {
    TMDFeEnvioWebService& call = component.WebServices.EnvioWebService;
    call.SendURL = fmt::format("https://{}/ws/MDFeStatusServico/MDFeStatusServico.asmx", authority.Host());
    call.SoapAction = fmt::format("{}/wsdl/MDFeStatusServico", kMDFeNamespace);
    call.SendXml = fmt::format(R"(<consStatServMDFe xmlns="{}" versao="1.00"><tpAmb>2</tpAmb>)"
                               R"(<xServ>STATUS</xServ></consStatServMDFe>)",
                               kMDFeNamespace);
    ASSERT_TRUE(call.Run());
    EXPECT_THAT(call.ResultXml, HasSubstr("<cStat>107</cStat>"));
    EXPECT_THAT(SavedFiles(), testing::IsEmpty());
}

class CountingPrinter : public TDAMDFEPrinter {
public:
    std::vector<std::string> printed;
    // A null manifest means that no single one was picked and is recorded as "all". The test below
    // expects the Id, so the component has to hand over the manifest that it has just sent.
    void PrintDAMDFE(const TMDFe* manifest) override { printed.push_back(manifest ? manifest->infMDFe.Id : "all"); }
};

TEST_F(Services, PrintsTheAuthorisedManifestOnlyWhenAsked) {
    CountingPrinter printer;
    component.SetDAMDFe(&printer);
    AddManifest();
    ASSERT_TRUE(component.SendBatch("1", false));
    EXPECT_THAT(printer.printed, testing::IsEmpty());
    // A batch takes exactly one manifest, so the first must leave the list before the second is
    // added. The second has another number and therefore another key, or it would be refused as a
    // duplicate.
    component.Manifestos.clear();
    Manifesto& second = AddManifest({.number = 2});
    ASSERT_TRUE(component.SendBatch("2", true));
    EXPECT_THAT(printer.printed, testing::ElementsAre(second.MDFe.infMDFe.Id));
}

TEST_F(Services, ARefusedResendingLeavesTheAuthorisedFileAsItWas) {
    Manifesto& manifest = Authorised();
    const std::string stored = ReadFile(StoredPath(manifest));
    // A new signing of the same manifest is a duplicate, and the authority says so.
    manifest.MDFe.infAdic.infCpl = "Outro texto, outra assinatura";
    // Signing again gives another digest under the same key. The refused text must not replace the
    // authorised one, so it ends up in a separate file with "tentativa" in its name.
    manifest.Sign();
    EXPECT_THAT(Raised<EMDFeException>([&] { component.SendBatch("3", false); }), HasSubstr("Duplicidade"));
    EXPECT_EQ(ReadFile(StoredPath(manifest)), stored);
    const auto attempts = SavedFiles("tentativa");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_THAT(attempts.begin()->second, HasSubstr("Outro texto"));
}

TEST_F(Services, AnIdThatIsNotAKeyNamesNoFile) {
    Manifesto& manifest = AddManifest();
    // The Id becomes part of a file name, so this one would lead two folders up. It has to be
    // refused before a path is made from it.
    manifest.MDFe.infMDFe.Id = "MDFe../../fora";
    EXPECT_THAT(Raised<EMDFeException>([&] { manifest.SaveToFile(); }), HasSubstr("Identificador inválido"));
    EXPECT_FALSE(platform::FileExists(folder.Path("fora-MDFe.xml")));
}

TEST_F(Services, AStoredManifestIsWrittenAsItDeclaresAndReadBackOnce) {
    settings.Geral.RetirarAcentos = false;
    Manifesto& manifest = AddManifest();
    manifest.MDFe.emit.xFant = "Tecelagem São João & Cia";
    ASSERT_TRUE(component.SendBatch("4", false));
    const std::string path = StoredPath(manifest);
    const std::string stored = ReadFile(path);
    EXPECT_THAT(stored, testing::StartsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    EXPECT_THAT(stored, HasSubstr("<xFant>Tecelagem São João &amp; Cia</xFant>"));

    component.Manifestos.clear();
    ASSERT_TRUE(component.Manifestos.AddFromXmlFile(path));
    // The ampersand is escaped once in the file, as &amp;, and turned back once on reading.
    // Escaping or unescaping it twice would change the value and break the signature checked next.
    EXPECT_EQ(component.Manifestos.ItemAt(0).MDFe.emit.xFant, "Tecelagem São João & Cia");
    EXPECT_TRUE(Verifies(component.Manifestos.ItemAt(0).GetXmlText(), "infMDFe"));
}

/// The authority does not rely on the plug-in: it judges a modal group and an event's detail by their own schemas too.
TEST_F(Services, TheAuthorityJudgesEachGroupByItsOwnSchema) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const Manifesto& authorised = Authorised();
    // Posts through the generic service, which sends the caller's text without the component's own
    // validation. That is how a message the component would refuse reaches the authority. The
    // lambda returns a copy of the answer, so a later call does not change an earlier result.
    const auto post = [&](std::string_view path, std::string_view service, const std::string& message) {
        TMDFeEnvioWebService& call = component.WebServices.EnvioWebService;
        call.SendURL = fmt::format("https://{}{}", authority.Host(), path);
        call.SoapAction = fmt::format("{}/wsdl/{}", kMDFeNamespace, service);
        call.SendXml = message;
        EXPECT_TRUE(call.Run());
        return call.ResultXml;
    };
    const auto signature = [&](std::string_view xml) {
        return MDFeUtil::SignXml(xml, *settings.Certificados.FindCertificate());
    };

    TMDFe manifest = SampleManifest({.number = 8});
    manifest.rodo.veicTracao.placa = "ABC-1234";
    TMDFeW writer(manifest);
    writer.BuildXml();
    // Cuts out the MDFe element alone, because an XML declaration in front of it could not stand
    // inside the batch.
    const std::string signedManifest =
        signature(std::string(sefaz::ElementText(writer.Gerador.ArquivoFormatoXML, "MDFe")));
    const std::string batch = post("/ws/MDFerecepcao/MDFeRecepcao.asmx", "MDFeRecepcao",
                                   fmt::format(R"(<enviMDFe xmlns="{}" versao="1.00"><idLote>9</idLote>{}</enviMDFe>)",
                                               kMDFeNamespace, signedManifest));
    component.WebServices.Recibo.ReceiptNumber = std::string(sefaz::ElementValue(batch, "nRec"));
    ASSERT_TRUE(component.WebServices.Recibo.Run());
    ASSERT_EQ(component.WebServices.Recibo.Answer.Protocols.size(), 1u);
    // The batch itself is accepted and gives a receipt; the refusal comes in the manifest's own
    // protocol, with status 225. Nothing may be registered under that key.
    EXPECT_EQ(component.WebServices.Recibo.Answer.Protocols[0].cStat, 225);
    EXPECT_FALSE(authority.Document(core::KeepDigits(manifest.infMDFe.Id)).has_value());

    TEventoMDFe event;
    TInfEvento& closing = event.Evento.NewItem().InfEvento;
    closing.tpAmb = core::taHomologacao;
    closing.CNPJ = kCnpj;
    closing.chMDFe = authorised.Key();
    closing.dhEvento = now;
    closing.tpEvento = core::teEncerramento;
    closing.nSeqEvento = 1;
    closing.detEvento = {.nProt = authorised.MDFe.procMDFe.nProt, .dtEnc = now, .cUF = 31, .cMun = 3106200};
    event.BuildXml();
    // The town code is cut from seven digits to five before the signing, so the signature holds
    // and only the schema can be the reason for the refusal.
    const std::string badTown =
        platform::ReplaceAll(event.Gerador.ArquivoFormatoXML, "<cMun>3106200</cMun>", "<cMun>31062</cMun>");
    const std::string answer =
        post("/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx", "MDFeRecepcaoEvento", signature(badTown));
    EXPECT_EQ(sefaz::ElementValue(answer, "cStat"), "215");
    EXPECT_EQ(authority.Document(authorised.Key())->state, sandbox::DocumentRecord::Authorised);
}

TEST_F(Services, SigningNamesASignatureElementThatIsNoneOfXmlDSig) {
    // The empty Signature inherits the manifest's default namespace, so it has the right name but
    // is not the element of the XML signature standard.
    const std::string xml = fmt::format(R"(<MDFe xmlns="{}"><infMDFe Id="MDFe1"/><Signature/></MDFe>)", kMDFeNamespace);
    EXPECT_EQ(Raised<EMDFeException>([&] { MDFeUtil::SignXml(xml, *settings.Certificados.FindCertificate()); }),
              "Falha ao setar assinatura.");
}

TEST_F(Services, ValidationJudgesTheModalBeforeAnythingIsSent) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    Manifesto& manifest = AddManifest({.number = 5});
    manifest.MDFe.rodo.veicTracao.placa = "AB-1234";
    settings.Geral.ExibirErroSchema = false;
    // With ExibirErroSchema off, the message gives only the manifest's number. The detail, here
    // the plate, is still kept in FullValidationError.
    EXPECT_EQ(Raised<EMDFeException>([&] { component.SendBatch("6"); }),
              "Falha na validação dos dados do Manifesto 5\r\n");
    EXPECT_THAT(manifest.FullValidationError, HasSubstr("placa"));
    EXPECT_THAT(authority.Requests(), testing::IsEmpty());
}

TEST_F(Services, TheSituationOfAManifestWithEventsIsArchivedWithThem) {
    settings.Arquivos.Salvar = true;
    settings.Arquivos.AdicionarLiteral = true;
    const Manifesto& manifest = Authorised();
    ASSERT_TRUE(Close(manifest));
    component.WebServices.Consulta.AccessKey = manifest.Key();
    // The result is left unchecked on purpose: a closed manifest answers 132, which counts as no
    // success although its events are read and archived.
    component.WebServices.Consulta.Run();

    const std::string& aggregate = component.WebServices.Consulta.DFeXml;
    EXPECT_THAT(aggregate, HasSubstr("<MDFeDFe><procMDFe versao=\"1.00\"><MDFe xmlns="));
    EXPECT_THAT(aggregate, HasSubstr("<tpEvento>110112</tpEvento>"));
    EXPECT_EQ(ReadFile(Saved("MDFe/" + manifest.Key() + "-MDFeDFe.xml")), aggregate);
    EXPECT_TRUE(platform::FileExists(Saved("MDFe/" + manifest.Key() + "-mdfe.xml")));
    const auto& events = component.WebServices.Consulta.procEventoMDFe;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].RetEventoMDFe.InfEvento.tpEvento, core::teEncerramento);
    EXPECT_TRUE(platform::FileExists(Saved("Evento/Encerramento/" +
                                           core::KeepDigits(component.EventoMDFe.Evento[0].InfEvento.Id) +
                                           "-procEventoMDFe.xml")));
}

// One row of the table below. In its four rows, aggregated follows updateCancelled whether or not
// the manifest is loaded, while archived needs both: OnlyStored composes the aggregate but does
// not write the archive copy again.
struct CancelledSituation {
    const char* name;
    bool updateCancelled; ///< Geral.AtualizarXMLCancelado
    bool loaded;          ///< the manifest is in the component, as the desk's refresh has it
    bool aggregated;      ///< the processed manifest and its events are composed and archived
    bool archived;        ///< the manifest's archive copy is written again
};

class SituationOfACancelledManifest : public Services, public testing::WithParamInterface<CancelledSituation> {};

/// The answer for a cancelled manifest carries its events but no protocol: the stored proof is what is archived.
TEST_P(SituationOfACancelledManifest, ArchivesTheStoredManifestWithItsCancellation) {
    const CancelledSituation& given = GetParam();
    settings.Arquivos.Salvar = true;
    settings.Arquivos.AdicionarLiteral = true;
    settings.Geral.AtualizarXMLCancelado = given.updateCancelled;
    const Manifesto& manifest = Authorised();
    const std::string key = manifest.Key();
    // Key and protocol are copied here because the list may be cleared further down. After that
    // the manifest reference is no longer valid, so it is used again only where given.loaded
    // holds.
    const std::string authorisation = manifest.MDFe.procMDFe.nProt;
    ASSERT_TRUE(Cancel(manifest));
    const std::string archive = Saved("MDFe/" + key + "-mdfe.xml");
    ASSERT_TRUE(platform::FileExists(archive));
    // Removed after checking that it was there, so that finding it again later proves that the
    // query wrote it.
    platform::RemoveFile(archive);
    const std::string stored = ReadFile(StoredPath(manifest));
    const std::string cancellation =
        ReadFile(Saved(core::KeepDigits(component.EventoMDFe.Evento[0].InfEvento.Id) + "-procEventoMDFe.xml"));
    if (!given.loaded)
        component.Manifestos.clear();

    TMDFeConsulta& query = component.WebServices.Consulta;
    query.AccessKey = key;
    EXPECT_TRUE(query.Run());
    EXPECT_EQ(query.cStat, 101);

    EXPECT_EQ(ReadFile(Saved(key + "-mdfe.xml")), stored);
    if (given.loaded) {
        // The cancelled manifest no longer counts as confirmed, yet it keeps its authorisation:
        // the same protocol number and status 100, not the 101 of the query.
        EXPECT_FALSE(manifest.Confirmed);
        EXPECT_EQ(manifest.MDFe.procMDFe.nProt, authorisation);
        EXPECT_EQ(manifest.MDFe.procMDFe.cStat, 100);
    }
    EXPECT_EQ(platform::FileExists(archive), given.archived);
    if (given.archived) {
        EXPECT_EQ(platform::Trim(ReadFile(archive)), platform::Trim(stored));
    }

    const std::string aggregate = Saved("MDFe/" + key + "-MDFeDFe.xml");
    ASSERT_EQ(platform::FileExists(aggregate), given.aggregated);
    if (!given.aggregated) {
        EXPECT_THAT(query.DFeXml, testing::IsEmpty());
        return;
    }
    EXPECT_EQ(ReadFile(aggregate), query.DFeXml);
    // The content of the stored mdfeProc is expected unchanged inside the new procMDFe wrapper,
    // followed directly by the cancellation.
    EXPECT_THAT(query.DFeXml, testing::StartsWith(R"(<?xml version="1.0" encoding="UTF-8" ?><MDFeDFe><procMDFe )"
                                                  R"(versao="1.00">)" +
                                                  std::string(sefaz::FindElement(stored, "mdfeProc")->content) +
                                                  R"(</procMDFe><procEventoMDFe versao="1.00"><procEventoMDFe )"));
    EXPECT_THAT(query.DFeXml, HasSubstr(std::string(sefaz::ElementText(cancellation, "eventoMDFe"))));
    EXPECT_THAT(query.DFeXml, testing::EndsWith("</procEventoMDFe></procEventoMDFe></MDFeDFe>"));
    // A signature is computed over a canonical form that can take in the namespaces in scope, so
    // moving signed parts into a new wrapper can break it. Both signatures are therefore checked
    // where they now stand.
    EXPECT_TRUE(SignatureVerifies(query.DFeXml, "infMDFe", rootFile, "MDFe"));
    EXPECT_TRUE(SignatureVerifies(query.DFeXml, "infEvento", rootFile, "eventoMDFe"));
}

INSTANTIATE_TEST_SUITE_P(, SituationOfACancelledManifest,
                         testing::Values(CancelledSituation{"Loaded", true, true, true, true},
                                         CancelledSituation{"LeftAsItWas", false, true, false, false},
                                         CancelledSituation{"OnlyStored", true, false, true, false},
                                         CancelledSituation{"OnlyStoredLeftAsItWas", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Services, AManifestWhoseSignedTextIsLostIsNotArchivedWithItsEvents) {
    settings.Arquivos.Salvar = true;
    const Manifesto& sent = Authorised();
    const std::string key = sent.Key();
    ASSERT_TRUE(Close(sent));
    // Both the stored file and its archive copy go, and the list is cleared after them, so no
    // signed text of this manifest is left to be found.
    for (const std::string& file : {Saved(key + "-mdfe.xml"), Saved("MDFe/" + key + "-mdfe.xml")})
        platform::RemoveFile(file);
    component.Manifestos.clear();
    Manifesto& unsigned_ = AddManifest();
    // The default sample leads to the same key as the manifest that was sent, which the ASSERT
    // confirms. The query thus finds a loaded manifest with the right key but without a signature,
    // and must not compose an aggregate from it.
    unsigned_.GetXmlText();
    ASSERT_EQ(unsigned_.Key(), key);

    component.WebServices.Consulta.AccessKey = key;
    component.WebServices.Consulta.Run();
    ASSERT_EQ(component.WebServices.Consulta.cStat, 132);
    EXPECT_THAT(component.WebServices.Consulta.DFeXml, testing::IsEmpty());
    EXPECT_FALSE(platform::FileExists(Saved("MDFe/" + key + "-MDFeDFe.xml")));
}

TEST_F(Services, AProtocolOfAnotherManifestChangesNone) {
    // The authority's answer to the receipt query speaks of another manifest. Its protocol must
    // reach neither the loaded manifest nor its file, and the manifest is reported as not
    // confirmed.
    authority.Inject(Service::MdfeReceipt, {Fault::Foreign});
    const Manifesto& manifest = AddManifest();
    EXPECT_THAT(Raised<EMDFeException>([&] { component.SendBatch("8"); }),
                HasSubstr("Conhecimento(s) não confirmado(s):"));
    EXPECT_FALSE(manifest.Confirmed);
    EXPECT_EQ(manifest.MDFe.procMDFe.nProt, "");
    EXPECT_THAT(ReadFile(StoredPath(manifest)), Not(HasSubstr("<protMDFe")));
}

} // namespace
} // namespace emissor::test
