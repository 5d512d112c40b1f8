#include "desk/operations/cancel_nfe.h"

#include "desk/data/nfe_record.h"
#include "desk/operations/note_cancellations.h"
#include "desk/rules/event_texts.h"
#include "desk/rules/text.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"
#include "sefaz/exceptions.h"

#include <fmt/format.h>

#include <optional>

namespace emissor::desk {
namespace {

/// A justification that the layout refuses is told in the clerk's words, with the note it is for, before anything is
/// sent; the box then asks again with what was typed, to be mended. False when the clerk gives up.
bool AskJustification(const NFeDesk& desk, std::string_view note, std::string& justification) {
    while (ui::AskText(desk.parent, "WebServices Cancelamento", "Justificativa", justification,
                       ui::kJustificationLength)) {
        const std::string refusal = CancellationJustificationRefusal(justification, note);
        if (refusal.empty())
            return true;
        ui::ShowError(desk.parent, refusal);
    }
    return false;
}

/// Records the cancellation that the authority registered, and tells the clerk when the database could not take it.
void Record(const NFeDesk& desk, const core::TNFe& note, const sefaz::TRetInfEvento& answer) {
    try {
        RecordNFeCancellation(desk.database, {.reason = answer.xMotivo,
                                              .protocol = answer.nProt,
                                              .number = note.Ide.nNF,
                                              .registered = answer.dhRegEvento,
                                              .recipient = note.Dest.CNPJCPF,
                                              .key = answer.chNFe});
    } catch (const std::exception& error) {
        // The authority holds the cancellation whatever happens here; the user must know the database does not.
        ui::ShowError(desk.parent, fmt::format("A NF-e {} foi cancelada na SEFAZ, chave {}, protocolo {}, mas o "
                                               "cancelamento não foi registrado no banco de dados:\n{}",
                                               note.Ide.nNF, answer.chNFe, answer.nProt, error.what()));
    }
}

/// The registration of the note's cancellation in the authority's list of its events: the result that names a
/// cancellation of that very note and registers it with a protocol of this environment.
std::optional<sefaz::TRetInfEvento> RegisteredCancellation(const sefaz::TNFeConsulta& situation, const std::string& key,
                                                           core::TTipoAmbiente environment) {
    for (const auto& item : situation.procEventoNFe) {
        const sefaz::TInfEvento& event = item.RetEventoNFe.InfEvento;
        if (event.tpEvento != core::teCancelamento || DigitsOnly(event.chNFe) != key)
            continue;
        for (const auto& entry : item.RetEventoNFe.retEvento) {
            const sefaz::TRetInfEvento& result = entry.RetInfEvento;
            if (sefaz::AnswersEvent(result, result.chNFe, event, event.chNFe) &&
                (result.cStat == 135 || result.cStat == 155) && sefaz::RegistrationFlaw(result, environment).empty())
                return result;
        }
    }
    return std::nullopt;
}

/// The cancellation that the authority listed, stored in the save folder as the event service would have stored it:
/// a rebuild from the files then finds the note cancelled, as its row now says. What the list does not prove (the
/// request that the note's emitter signed) is told; the row still follows the authority's word.
void KeepListedCancellation(const NFeDesk& desk, const core::TNFe& note, const std::string& protocol) {
    const sefaz::TNFeComponent& component = desk.component;
    try {
        StoreCancellation(component, note,
                          AnsweredCancellation(component.WebServices.Consulta, note, protocol,
                                               component.Configuracoes.Certificados.TrustedRoots));
    } catch (const std::exception& error) {
        ui::ShowError(desk.parent, fmt::format("O cancelamento da NF-e {} não foi guardado na pasta de documentos: {}",
                                               note.Ide.nNF, error.what()));
    }
}

/// After a cancellation whose answer was lost, spoke of another event or registered it without proof: the authority may
/// hold it, and the row, which only a cancellation's answer changes, would show the note authorised for good while
/// every new try is refused as a repeat. The authority's list of the note's events is asked, and a cancellation
/// registered there is recorded and told; anything else is told.
void AskTheAuthority(const NFeDesk& desk, const core::TNFe& note, const std::string& key) {
    sefaz::TNFeComponent& component = desk.component;
    const sefaz::TNFeConsulta& situation = component.WebServices.Consulta;
    std::string reason;
    try {
        DuringCall(desk.parent, [&] { component.QuerySituation(); });
        if (const auto registered =
                RegisteredCancellation(situation, key, component.Configuracoes.WebServices.Ambiente())) {
            Record(desk, note, *registered);
            KeepListedCancellation(desk, note, registered->nProt);
            return ui::ShowInformation(desk.parent,
                                       fmt::format("A SEFAZ registrou o cancelamento da NF-e {}, chave {}, protocolo "
                                                   "{}.",
                                                   note.Ide.nNF, key, registered->nProt));
        }
        reason = fmt::format("Código:{}\r\nMotivo: {}", situation.cStat, situation.xMotivo);
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    ui::ShowError(desk.parent, fmt::format("A SEFAZ não informou o registro do cancelamento da NF-e {}, que continua "
                                           "autorizada no banco de dados.\r\n{}",
                                           note.Ide.nNF, reason));
}

/// The loaded note is the one being cancelled.
void SendCancellation(const NFeDesk& desk, std::int64_t batch, const std::string& key, const std::string& protocol,
                      const std::string& justification) {
    sefaz::TNFeComponent& component = desk.component;
    const core::TNFe note = component.NotasFiscais.ItemAt(0).NFe;
    component.EventoNFe.Evento.clear();
    sefaz::TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
    event.chNFe = key;
    event.detEvento.nProt = protocol;
    event.CNPJ = note.Emit.CNPJCPF;
    event.cOrgao = note.Ide.cUF;
    event.dhEvento = component.World().clock();
    event.tpEvento = core::teCancelamento;
    event.detEvento.xJust = justification;
    const sefaz::TNFeEnvEvento& service = component.WebServices.EnvEvento;
    bool answered = false;
    try {
        DuringCall(desk.parent, [&] { component.SendEvents(batch); });
        answered = true;
        const sefaz::TRetInfEvento answer = FirstEventAnswer(component);
        const std::string message = EventAnswerMessage(answer);
        if (answer.cStat == 135 || answer.cStat == 155)
            Record(desk, note, answer);
        ui::ShowInformation(desk.parent, message);
    } catch (...) {
        if (!service.AnswerLost && !answered)
            throw;
        ui::HandleAppException(std::current_exception());
        AskTheAuthority(desk, note, key);
    }
}

} // namespace

void CancelNFeFromFile(const NFeDesk& desk) {
    LinkPrinter(desk);
    const std::int64_t batch = EventBatchNumber(desk.component.World().clock());
    std::string file;
    if (!ChooseNoteFile(desk, file))
        return;
    LoadNoteFile(desk.component, file);
    const sefaz::NotaFiscal& note = desk.component.NotasFiscais.ItemAt(0);
    const std::string key = DigitsOnly(note.NFe.infNFe.ID);
    std::string justification;
    if (!AskJustification(desk, DocumentName(std::to_string(note.NFe.Ide.nNF), key), justification))
        return;
    SendCancellation(desk, batch, key, note.NFe.procNFe.nProt, justification);
}

void CancelSelectedNFe(const NFeDesk& desk, const DataSet& notes) {
    LinkPrinter(desk);
    const std::int64_t batch = EventBatchNumber(desk.component.World().clock());
    const auto row = SelectedNote(notes, desk.parent);
    if (!row || !ui::AskConfirmation(desk.parent, "Deseja realmente cancelar essa NFe?"))
        return;
    const std::string key = row->AsString("CHAVE");
    if (!StoredNoteExists(desk.component, key))
        return ui::ShowInformation(desk.parent, "Arquivo não encontrado");
    std::string justification;
    if (!AskJustification(desk, DocumentName(row->AsString("NUMERO"), key), justification))
        return;
    LoadNoteFile(desk.component, StoredNoteFile(desk.component, key));
    SendCancellation(desk, batch, key, row->AsString("PROTOCOLO"), justification);
}

} // namespace emissor::desk
