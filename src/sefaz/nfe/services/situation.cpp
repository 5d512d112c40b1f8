#include "sefaz/nfe/services/situation.h"

#include "core/dfe_util.h"
#include "sefaz/key_helpers.h"
#include "sefaz/nfe/component.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace emissor::sefaz {
namespace {

/// The statuses under which an answer tells the note's state, and carries its protocol.
constexpr int kStatesWithProtocol[] = {100, 101, 104, 110, 150, 151, 155, 301, 302};

bool IsOneOf(int status, std::span<const int> statuses) {
    return std::ranges::count(statuses, status) > 0;
}

/// An authority may register events of its own, which have no text here.
std::string TextOrNothing(const std::function<std::string()>& text) {
    try {
        return text();
    } catch (const EventoException&) {
        return {};
    }
}

} // namespace

TNFeConsulta::TNFeConsulta(TNFeComponent& component)
    : SituationService(component, "TNFeConsulta", nsConsulta, core::skConsulta) {}

void TNFeConsulta::SelectURL() {
    // The key's model chooses the authoriser as well as the message's version.
    const std::string model = NotaUtil::ModelFromKey(AccessKey);
    Configuracoes.Geral.SetModeloDF(model.empty() ? core::moNFe : core::CodeToModeloDF(model));
    TWebServicesBase::SelectURL();
}

void TNFeConsulta::SelectServiceAndAction() {
    constexpr int kBahia = 29;
    constexpr int kParana = 41;
    const int state = Configuracoes.WebServices.UFCodigo();
    const bool ownName = Configuracoes.Geral.VersaoDF() == core::ve310 && (state == kBahia || state == kParana);
    UseService(ownName ? "NfeConsulta" : "NfeConsulta2");
}

void TNFeConsulta::BuildRequest() {
    TConsSitNFe request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.chNFe = platform::Trim(AccessKey);
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TNFeConsulta::ParseResponse() {
    TakeResult({"NfeConsultaNF2Result", "NfeConsultaNFResult"});
    TRetConsSitNFe answer = ReadAnswer<TRetConsSitNFe>(ResultXml);
    static_cast<AnswerHeader&>(*this) = answer;
    AccessKey = answer.chNfe;
    const Protocol& received = answer.ReceivedProtocol;
    received.CopyTo(protNFe);

    // Nothing of an earlier answer may pass for this one's.
    retCancNFe = answer.retCancNFe;
    bool cancelled = false;
    if (retCancNFe.cStat > 0 && !retCancNFe.nProt.empty()) {
        cancelled = true;
        ProtocolNumber = retCancNFe.nProt;
        ProtocolDate = retCancNFe.dhRecbto;
        ResultMessage = xMotivo;
    }
    procEventoNFe = std::move(answer.procEventoNFe);
    for (const auto& item : procEventoNFe)
        for (const auto& entry : item.RetEventoNFe.retEvento)
            cancelled = TakeCancellation(entry.RetInfEvento) || cancelled;
    if (!cancelled) {
        ProtocolNumber = received.nProt;
        ProtocolDate = received.dhRecbto;
        // An answer without a protocol, such as an unknown key or a refusal, gives its own reason.
        ResultMessage = received.XML.empty() ? xMotivo : received.xMotivo;
    }
    EventsReport = ComposeEventsReport();

    UpdateNote(received);
    return IsKnownState(cStat);
}

void TNFeConsulta::UpdateNote(const Protocol& received) {
    const bool update = MayUpdate();
    const bool tellsState = IsOneOf(cStat, kStatesWithProtocol);
    // The status that the note has now, on the protocol that the answer gives of it.
    Protocol current = received;
    current.cStat = cStat;
    current.xMotivo = xMotivo;

    const std::string key = core::DFeUtil::DigitsOnly(AccessKey);
    const auto note = std::ranges::find_if(NFeComponent.NotasFiscais,
                                           [&](const NotaFiscal& candidate) { return candidate.Key() == key; });
    if (key.empty() || note == NFeComponent.NotasFiscais.end()) {
        if (NFeComponent.NotasFiscais.empty() && Configuracoes.Geral.Salvar && update && tellsState)
            NFeComponent.NotasFiscais.JoinToSavedFile(current);
        return;
    }

    if (update && tellsState)
        note->CheckDigest(received);
    if (tellsState)
        note->Confirmed = IsAuthorisedState(cStat);
    // An answer that carries no protocol of the note says nothing that could change it or its files.
    if (!update || !tellsState || !received.IsReal())
        return;
    note->ApplyProtocol(current);
    note->NFe.procNFe.dhRecbto = ProtocolDate;
    if (!ProtocolNumber.empty())
        note->NFe.procNFe.nProt = ProtocolNumber;
}

std::string TNFeConsulta::ComposeEventsReport() {
    const std::string rule(53, '=');
    int count = 0;
    std::string entries;
    for (const auto& item : procEventoNFe) {
        ++count;
        const TRetEventoNFe& event = item.RetEventoNFe;
        for (const auto& entry : event.retEvento) {
            const TRetInfEvento& result = entry.RetInfEvento;
            entries += fmt::format(
                "\r\n\r\nNúmero de sequência: {}\r\nCódigo do evento: {}\r\nDescrição do evento: {}\r\n"
                "Status do evento: {}\r\nDescrição do status: {}\r\nProtocolo: {}\r\nData / hora do registro: {}",
                event.InfEvento.nSeqEvento, TextOrNothing([&] { return event.InfEvento.EventCode(); }),
                TextOrNothing([&] { return event.InfEvento.EventDescription(); }), result.cStat, result.xMotivo,
                result.nProt, result.dhRegEvento.IsZero() ? "" : result.dhRegEvento.Format("dd/mm/yyyy hh:nn:ss"));
        }
    }
    return fmt::format("{}\r\n{}\r\n================== Eventos da NF-e ==================\r\n{}\r\n\r\n"
                       "Quantidade total de eventos: {}{}",
                       BuildLogText(), rule, rule, count, entries);
}

} // namespace emissor::sefaz
