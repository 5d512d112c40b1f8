/*
 * Sends a batch of events, each signed by itself, and matches the answer's registrations to them.
 * BuildRequest works on a copy of the caller's batch and hands back only the Ids, which later name
 * the files. ParseResponse cuts the signed events out of RequestXml again, so that text must stay
 * unchanged between the two. Each registered event is joined with its registration into one
 * document and saved. The first event alone decides the address and the folder for the whole
 * batch.
 */
#include "sefaz/nfe/services/events.h"

#include "core/dfe_util.h"
#include "sefaz/nfe/component.h"
#include "sefaz/validation.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::sefaz {
namespace {

/// Each element of that name, in order, as it stands in the text.
std::vector<std::string_view> ElementsNamed(std::string_view xml, std::string_view name) {
    std::vector<std::string_view> elements;
    // The search goes on from the end of the element found, so one nested in another of the same
    // name is not listed apart. The views point into xml, which must outlive them.
    for (auto found = FindElement(xml, name); found; found = FindElement(xml, name, found->End()))
        elements.push_back(found->text);
    return elements;
}

bool IsRegistered(int status) {
    return status == 135 || status == 136 || status == 155;
}

} // namespace

TNFeEnvEvento::TNFeEnvEvento(TNFeComponent& component, TEventoNFe& batch)
    : TWebServicesBase(component, "TNFeEnvEvento", nsEvento, core::skRecepcaoEvento), EventoNFe(batch) {
    RequestFileTag = "ped-eve";
    ResponseFileTag = "eve";
}

bool TNFeEnvEvento::IsSuccess(int status) {
    // 128 is accepted for the batch only. For a single event IsRegistered decides, and there 128
    // is no registration.
    return status == 128 || IsRegistered(status);
}

bool TNFeEnvEvento::GoesToTheState() const {
    // An empty batch counts as the state's. Otherwise only the first event is looked at, so events
    // for the state and for the national service must not share a batch.
    if (EventoNFe.Evento.empty())
        return true;
    const core::TTpEvento first = EventoNFe.Evento.front().InfEvento.tpEvento;
    return first == core::teCCe || first == core::teCancelamento;
}

void TNFeEnvEvento::SelectURL() {
    // Must be set before the base class picks the address.
    ServiceKind = GoesToTheState() ? core::skRecepcaoEvento : core::skRecepcaoEventoAN;
    TWebServicesBase::SelectURL();
}

void TNFeEnvEvento::SelectServiceAndAction() {
    UseService("RecepcaoEvento");
}

void TNFeEnvEvento::BuildRequest() {
    TEventoNFe batch;
    batch.idLote = idLote;
    for (const TInfEventoCollectionItem& item : EventoNFe.Evento) {
        TInfEvento& event = batch.Evento.NewItem().InfEvento;
        event = item.InfEvento;
        // An Id left from an earlier run must not go along; the one in batch after BuildXml is
        // copied back at the end.
        event.Id.clear();
        event.tpAmb = Configuracoes.WebServices.Ambiente();
        event.cOrgao = item.InfEvento.OrgaoCode();
        event.detEvento.SetxCondUso(item.InfEvento.detEvento.xCondUso());
    }
    batch.Versao = MessageVersion();
    batch.BuildXml();

    // Each event carries a signature of its own, over its infEvento.
    const std::string& written = batch.Gerador.ArquivoFormatoXML;
    // The head is everything before the first event. The space in the search text keeps it from
    // stopping at a longer element name, and the closing tag is added again by hand below.
    const std::string head = written.substr(0, written.find("<evento "));
    std::string signedEvents;
    for (const std::string_view event : ElementsNamed(written, "evento")) {
        // Each call overwrites RequestXml, so the result is collected at once and the whole
        // message is put there only after the loop. The views are into written, which signing does
        // not touch.
        SignRequest(std::string(event));
        signedEvents += WithoutDeclaration(RequestXml);
    }
    RequestXml = head + signedEvents + "</envEvento>";

    std::string message;
    // Checks the message as it will be sent, signatures included.
    if (!NotaUtil::ValidateXml(RequestXml, message, Configuracoes.Geral.PathSchemas, Configuracoes.Geral.ModeloDF(),
                               Configuracoes.Geral.VersaoDF()))
        RaiseError("Falha na validação dos dados do Envio de Evento \r\n" + message);

    // The copy was filled in the caller's order, so the same index means the same event.
    for (int i = 0; i < batch.Evento.Count(); ++i)
        EventoNFe.Evento.ItemAt(i).InfEvento.Id = batch.Evento.ItemAt(i).InfEvento.Id;
}

bool TNFeEnvEvento::ParseResponse() {
    EventoNFe.idLote = idLote;
    TakeResult({"nfeRecepcaoEventoResult"});
    RetEventoNFe = ReadAnswer<TRetEventoNFe>(ResultXml);
    cStat = RetEventoNFe.cStat;
    xMotivo = RetEventoNFe.xMotivo;
    tpAmb = RetEventoNFe.tpAmb;
    ResultMessage = xMotivo;
    // A batch refused as a whole leaves the events' own results as they were.
    if (!IsSuccess(cStat))
        return false;

    const std::vector<std::string_view> sent = ElementsNamed(RequestXml, "evento");
    const std::vector<std::string_view> registrations = ElementsNamed(ResultXml, "retEvento");
    const bool refused = std::ranges::any_of(RetEventoNFe.retEvento, [](const TRetInfEventoCollectionItem& entry) {
        return entry.RetInfEvento.cStat != 0 && !IsRegistered(entry.RetInfEvento.cStat);
    });
    std::string flaws;
    for (int i = 0; i < EventoNFe.Evento.Count(); ++i) {
        TInfEventoCollectionItem& event = EventoNFe.Evento.ItemAt(i);
        const TInfEvento& asked = event.InfEvento;
        // An answer names its event by key, type and sequence; its place in the list proves nothing. One that names
        // none of them leaves the event's fate to the authority's word.
        bool named = false;
        for (int j = 0; j < RetEventoNFe.retEvento.Count() && !named; ++j) {
            TRetInfEvento& answer = RetEventoNFe.retEvento.ItemAt(j).RetInfEvento;
            if (!AnswersEvent(answer, answer.chNFe, asked, asked.chNFe))
                continue;
            named = true;
            // The authority may hold the event all the same: only its word on the note tells.
            if (const std::string flaw = RegistrationFlaw(answer, Configuracoes.WebServices.Ambiente());
                !flaw.empty()) {
                // The event keeps its former result, and the flaw makes the whole call fail below,
                // though the other events are still gone through.
                flaws += flaw + "\r\n";
                break;
            }
            // A refusal is copied too, so the caller can read the reason on the event itself.
            event.RetInfEvento.nProt = answer.nProt;
            event.RetInfEvento.dhRegEvento = answer.dhRegEvento;
            event.RetInfEvento.cStat = answer.cStat;
            event.RetInfEvento.xMotivo = answer.xMotivo;
            event.RetInfEvento.XML = answer.XML;
            // A refused repeat carries no proof, and must not take the place of the registered event's file.
            if (IsRegistered(answer.cStat) && !answer.nProt.empty() && i < static_cast<int>(sent.size()) &&
                j < static_cast<int>(registrations.size())) {
                // sent runs parallel to the events and registrations to the answer's entries,
                // hence the two indexes. Both lists come from a search of the text and may be
                // shorter than the parsed ones, so their sizes are checked first.
                Register(event, sent[i], registrations[j]);
                answer.XML = event.RetInfEvento.XML;
            }
            break;
        }
        // A refusal that names no event is told as it came.
        if (!named && !refused)
            flaws += "O WebService não respondeu sobre o evento enviado.\r\n";
    }
    if (!flaws.empty()) {
        // Events that were matched before this point stay registered and their files stay saved;
        // false here does not undo them.
        AnswerLost = true;
        ResultMessage = flaws + std::string(Settings().family.lostAnswerAdvice);
        return false;
    }
    // True means that the batch was answered, not that each event was registered: a refused event
    // gets here as well, so its own cStat must be read.
    return true;
}

void TNFeEnvEvento::Register(TInfEventoCollectionItem& event, std::string_view signedEvent,
                             std::string_view registration) {
    // Asked for by the state's service kind, even when the batch went to the national one.
    const std::string version = Configuracoes.Geral.MessageVersion(core::skRecepcaoEvento);
    event.RetInfEvento.XML =
        fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<procEventoNFe versao=\"{}\" xmlns=\"{}\">\r\n"
                    "{}\r\n{}\r\n</procEventoNFe>\r\n",
                    version, core::kNFeNamespace, signedEvent, registration);

    const DocumentStore store(kStoredNFeEvent, Settings().family.raise);
    // Relies on the Id that BuildRequest copied back; its digits name the file.
    const std::string id = core::DFeUtil::DigitsOnly(event.InfEvento.Id);
    // The two switches are independent: with both on, the document is saved in both folders.
    if (Configuracoes.Geral.Salvar)
        store.Save(store.PathOf(Configuracoes.Geral.GetPathSalvar(), id, "-procEventoNFe.xml"), event.RetInfEvento.XML);
    if (Configuracoes.Arquivos.Salvar)
        store.Save(store.PathOf(EventPath(), id, "-procEventoNFe.xml"), event.RetInfEvento.XML);
}

std::string TNFeEnvEvento::EventPath() const {
    const TArquivosConf& folders = Configuracoes.Arquivos;
    // An empty batch is filed as a teCCe one. That type and teCancelamento have folders of their
    // own while SalvarCCeCanEvento is off; with it on, they go to the event folder like the rest.
    const core::TTpEvento first = EventoNFe.Evento.empty() ? core::teCCe : EventoNFe.Evento.front().InfEvento.tpEvento;
    if (first == core::teCCe && !folders.SalvarCCeCanEvento)
        return folders.CCeFolder();
    if (first == core::teCancelamento && !folders.SalvarCCeCanEvento)
        return folders.CanFolder();
    return folders.EventFolder(first);
}

void TNFeEnvEvento::SaveRequest() {
    TWebServicesBase::SaveRequest();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(EventPath(), "ped-eve", RequestXml);
}

void TNFeEnvEvento::SaveResponse() {
    TWebServicesBase::SaveResponse();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(EventPath(), "eve", ResultXml);
}

std::string TNFeEnvEvento::BuildLogText() {
    std::string text = LogText().Versions(RetEventoNFe).Verdict(cStat, xMotivo).Text();
    if (!RetEventoNFe.retEvento.empty()) {
        // Only the first entry's time is shown, and a zero date leaves the label with nothing
        // after it.
        const core::TDateTime registered = RetEventoNFe.retEvento.front().RetInfEvento.dhRegEvento;
        text += "Recebimento : " + (registered.IsZero() ? std::string() : registered.Format("dd/mm/yyyy hh:nn:ss"));
    }
    return text;
}

} // namespace emissor::sefaz
