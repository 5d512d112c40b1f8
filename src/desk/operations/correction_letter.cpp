#include "desk/operations/correction_letter.h"

#include "desk/data/cached_lists.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_carta_correcao.h"
#include "desk/ui/messages.h"
#include "platform/text.h"
#include "sefaz/exceptions.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

constexpr const char* kRefused = "Não é possível criar um evento para essa NF-e";
constexpr int kDaysToCorrect = 30;
constexpr int kMostCorrections = 20;

} // namespace

int RegisteredCorrections(const sefaz::TNFeConsulta& answer) {
    if (platform::TrimmedView(answer.ProtocolNumber).empty())
        return 0;
    int count = 0;
    for (const auto& item : answer.procEventoNFe)
        count += item.RetEventoNFe.InfEvento.tpEvento == core::teCCe ? 1 : 0;
    return count;
}

void SendCorrectionLetter(const NFeDesk& desk, const DataSet& notes) {
    LinkPrinter(desk);
    const auto row = SelectedNote(notes, desk.parent);
    if (!row)
        return;
    if (platform::ToLower(row->AsString("STATUS")) != "autorizada")
        return ui::ShowError(desk.parent, fmt::format("{}: Não autorizada", kRefused));
    const double days = ReadHostCurrentDate().ToDays() - DateOf(*row, "DATA_EMISSAO").ToDays();
    if (days > kDaysToCorrect)
        return ui::ShowError(desk.parent, fmt::format("{}: Ultrapassou 30 dias desde a emissão", kRefused));
    const std::string key = row->AsString("CHAVE");
    if (!StoredNoteExists(desk.component, key))
        return ui::ShowInformation(desk.parent, "Arquivo não encontrado");

    sefaz::TNFeComponent& component = desk.component;
    LoadNoteFile(component, StoredNoteFile(component, key));
    DuringCall(desk.parent, [&] { component.QuerySituation(); });
    const sefaz::TNFeConsulta& situation = component.WebServices.Consulta;
    if (situation.cStat == 0)
        return ui::ShowError(desk.parent, kRefused);
    const int count = RegisteredCorrections(situation);
    const std::int64_t batch = EventBatchNumber(component.World().clock());
    if (count > kMostCorrections)
        return ui::ShowError(desk.parent, fmt::format("{}: Número de ocorrência inválido: {}", kRefused, count));
    if (!ui::AskConfirmation(desk.parent, "Deseja realmente criar Carta de Correção para essa NFe?"))
        return;

    ui::TFormCartaCorrecao dialog(desk.parent);
    dialog.ENumeroOcorrencia->setText(QString::number(count + 1));
    if (dialog.exec() != QDialog::Accepted)
        return;

    component.EventoNFe.Evento.clear();
    component.EventoNFe.idLote = batch;
    sefaz::TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
    event.cOrgao = component.NotasFiscais.ItemAt(0).NFe.Ide.cUF;
    event.dhEvento = component.World().clock();
    event.tpEvento = core::teCCe;
    event.nSeqEvento = dialog.Sequence();
    event.detEvento.xCorrecao = dialog.Correction();
    DuringCall(desk.parent, [&] { component.SendEvents(batch); });

    const sefaz::TRetInfEvento& answer = FirstEventAnswer(component);
    if (answer.cStat != 135 && answer.cStat != 136)
        throw sefaz::ENFeException(
            fmt::format("Ocorreu o seguinte erro ao enviar a carta de correção:\r\nCódigo:{}\r\nMotivo: {}",
                        answer.cStat, answer.xMotivo));
    ui::ShowInformation(desk.parent, fmt::format("Data/Hora: {}\r\nProtocolo: {}\r\nStatus: {}\r\nMotivo: {}",
                                                 answer.dhRegEvento.Format("dd/mm/yyyy hh:nn:ss"), answer.nProt,
                                                 answer.cStat, answer.xMotivo));
}

} // namespace emissor::desk
