#include "desk/operations/print_event.h"

#include "desk/ui/form_eventos.h"
#include "desk/ui/messages.h"
#include "desk/ui/open_dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/storage/document_store.h"

#include <QComboBox>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

std::string ChosenFile(const NFeDesk& desk) {
    return desk.openDialog.Execute(desk.parent) ? desk.openDialog.FileName : std::string();
}

bool Exists(const std::string& file) {
    return !file.empty() && platform::FileExists(file);
}

} // namespace

std::string EventEntry(const sefaz::TInfEvento& event) {
    return fmt::format("{} - {} NS:{}", event.EventCode(), event.EventDescription(), event.nSeqEvento);
}

std::vector<std::string> StoredEventFiles(const sefaz::TNFeComponent& component, std::string_view key,
                                          std::string_view entry) {
    const std::string code = platform::SubChars(entry, 0, 6);
    const auto mark = entry.find(" NS:");
    const std::string sequence = mark == std::string_view::npos
                                     ? std::string()
                                     : platform::Trim(platform::SubChars(entry.substr(mark + 4), 0, 2));
    if (!sefaz::CanNameFile(key) || !sefaz::CanNameFile(code) || !sefaz::CanNameFile(sequence))
        return {};
    const std::string folder = component.Configuracoes.Geral.GetPathSalvar();
    const std::string twoDigits = sequence.size() == 1 ? "0" + sequence : sequence;
    return {platform::JoinPath(folder, fmt::format("{}{}{}-ProcEventoNFe.xml", key, code, sequence)),
            // The event service names its files by the event's Id: type, key and a two-digit sequence.
            platform::JoinPath(folder, fmt::format("{}{}{}-procEventoNFe.xml", code, key, twoDigits))};
}

std::string FindStoredEventFile(const sefaz::TNFeComponent& component, std::string_view key, std::string_view entry) {
    for (const std::string& candidate : StoredEventFiles(component, key, entry))
        if (platform::FileExists(candidate))
            return candidate;
    return {};
}

std::optional<std::string> ChooseNoteEvent(const NFeDesk& desk) {
    sefaz::TNFeComponent& component = desk.component;
    ui::TFormEventos dialog(desk.parent);
    DuringCall(desk.parent, [&] { component.QuerySituation(); });
    const sefaz::TNFeConsulta& situation = component.WebServices.Consulta;
    if (situation.cStat != 0 && !platform::TrimmedView(situation.ProtocolNumber).empty())
        for (const auto& item : situation.procEventoNFe)
            dialog.CEventos->addItem(QString::fromStdString(EventEntry(item.RetEventoNFe.InfEvento)));
    dialog.CEventos->setCurrentIndex(-1);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.CEventos->currentText().toStdString();
}

void PrintNoteEvent(const NFeDesk& desk, const DataSet& notes) {
    LinkPrinter(desk);
    PreparePrinter(desk);
    const bool fromFiles = ui::AskConfirmation(
        desk.parent, "Deseja abrir por arquivo XML?\rEm caso afirmativo: Selecione a NF-e na primeira opção e o Evento "
                     "na segunda");
    std::string key;
    std::string noteFile;
    if (fromFiles) {
        noteFile = ChosenFile(desk);
    } else {
        const auto row = SelectedNote(notes, desk.parent);
        if (!row)
            return;
        key = row->AsString("CHAVE");
        noteFile = StoredNoteFile(desk.component, key);
    }
    if (!Exists(noteFile))
        return ui::ShowInformation(desk.parent, "Arquivo da NF-e não encontrado");

    sefaz::TNFeComponent& component = desk.component;
    LoadNoteFile(component, noteFile);
    const std::optional<std::string> entry = ChooseNoteEvent(desk);
    if (!entry)
        return;

    const std::string eventFile = fromFiles ? ChosenFile(desk) : FindStoredEventFile(component, key, *entry);
    if (!Exists(eventFile))
        return ui::ShowInformation(desk.parent, "Arquivo de evento não encontrado");
    component.EventoNFe.Evento.clear();
    component.EventoNFe.LoadEventFile(eventFile);
    component.PrintEvents();
}

} // namespace emissor::desk
