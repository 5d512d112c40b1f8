#include "desk/operations/cancel_nfe.h"

#include "desk/data/nfe_record.h"
#include "desk/rules/event_texts.h"
#include "desk/rules/text.h"
#include "desk/ui/messages.h"

#include <fmt/format.h>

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

/// The loaded note is the one being cancelled.
void SendCancellation(const NFeDesk& desk, std::int64_t batch, const std::string& key, const std::string& protocol,
                      const std::string& justification) {
    sefaz::TNFeComponent& component = desk.component;
    const core::TNFe& note = component.NotasFiscais.ItemAt(0).NFe;
    component.EventoNFe.Evento.clear();
    sefaz::TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
    event.chNFe = key;
    event.detEvento.nProt = protocol;
    event.CNPJ = note.Emit.CNPJCPF;
    event.cOrgao = note.Ide.cUF;
    event.dhEvento = component.World().clock();
    event.tpEvento = core::teCancelamento;
    event.detEvento.xJust = justification;
    DuringCall(desk.parent, [&] { component.SendEvents(batch); });

    const sefaz::TRetInfEvento& answer = FirstEventAnswer(component);
    const std::string message = EventAnswerMessage(answer);
    if (answer.cStat == 135 || answer.cStat == 155) {
        try {
            RecordNFeCancellation(desk.database, {.reason = answer.xMotivo,
                                                  .protocol = answer.nProt,
                                                  .number = note.Ide.nNF,
                                                  .registered = answer.dhRegEvento,
                                                  .recipient = note.Dest.CNPJCPF,
                                                  .key = answer.chNFe});
        } catch (const std::exception& error) {
            // The authority holds the cancellation whatever happens here; the user must know the database does not.
            ui::ShowError(desk.parent,
                          fmt::format("A NF-e {} foi cancelada na SEFAZ, chave {}, protocolo {}, mas o cancelamento "
                                      "não foi registrado no banco de dados:\n{}",
                                      note.Ide.nNF, answer.chNFe, answer.nProt, error.what()));
        }
    }
    ui::ShowInformation(desk.parent, message);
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
