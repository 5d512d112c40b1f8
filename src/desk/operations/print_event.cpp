/*
 * Brings one event of a note to the printer: the loaded note is queried, the answer's events fill
 * a dialog, and the text of the chosen entry is cut back into code and sequence to find the stored
 * file. EventEntry writes that text and StoredEventFiles reads it, so their layout must change
 * together. The component carries the state between the steps: the note is loaded before the
 * query, and the event enters the batch just before printing.
 */
#include "desk/operations/print_event.h"

#include "desk/ui/form_eventos.h"
#include "desk/ui/messages.h"
#include "desk/ui/open_dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/nfe/messages/event_answer.h"
#include "sefaz/storage/document_store.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <QComboBox>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

std::string ChosenFile(const NFeDesk& desk) {
    return desk.openDialog.Execute(desk.parent) ? desk.openDialog.FileName : std::string();
}

// An empty path stands for a closed file dialog or for no stored candidate, so both end in the
// same message as a file that is gone.
bool Exists(const std::string& file) {
    return !file.empty() && platform::FileExists(file);
}

/// Whether the text holds an event of a note: its infEvento names the note's key.
bool HoldsEvent(const std::string& text) {
    // Parsed into a local answer, so the component's batch stays untouched while the file is
    // judged.
    sefaz::TRetEventoNFe stored;
    stored.Leitor.SetArquivo(text);
    stored.ParseXml();
    return !platform::TrimmedView(stored.InfEvento.chNFe).empty();
}

} // namespace

std::string EventEntry(const sefaz::TInfEvento& event) {
    return fmt::format("{} - {} NS:{}", event.EventCode(), event.EventDescription(), event.nSeqEvento);
}

std::vector<std::string> StoredEventFiles(const sefaz::TNFeComponent& component, std::string_view key,
                                          std::string_view entry) {
    // From "110111 - Cancelamento NS:1" come the code "110111" and, past the four characters of "
    // NS:", the sequence "1". The candidates are then the key followed by
    // "1101111-ProcEventoNFe.xml", and "110111", the key and "01-procEventoNFe.xml".
    const std::string code = platform::SubChars(entry, 0, 6);
    const auto mark = entry.find(" NS:");
    const std::string sequence = mark == std::string_view::npos
                                     ? std::string()
                                     : platform::Trim(platform::SubChars(entry.substr(mark + 4), 0, 2));
    // These three parts become pieces of a file name, so each must be fit for one. The empty list
    // makes FindStoredEventFile give an empty path, which PrintNoteEvent tells as not found.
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

bool LoadNoteEvent(const NFeDesk& desk, const std::string& file) {
    // Only the chosen event goes out, whatever an earlier operation left in the batch.
    sefaz::TEventoNFe& events = desk.component.EventoNFe;
    // Emptied before the file is read, so that a refusal or an exception below leaves no earlier
    // event to print.
    events.Evento.clear();
    const std::string text = sefaz::ReadStoredText(file);
    // A file without an event, such as the note's own or a bare answer, would give an empty page or mail. A DOCTYPE
    // is left to the batch, which refuses it in its own words.
    if (!sefaz::HasDoctype(text) && !HoldsEvent(text)) {
        ui::ShowInformation(desk.parent, fmt::format("O arquivo {} não contém um evento", platform::FileName(file)));
        return false;
    }
    events.LoadEventText(text);
    return true;
}

std::optional<std::string> ChooseNoteEvent(const NFeDesk& desk) {
    sefaz::TNFeComponent& component = desk.component;
    ui::TFormEventos dialog(desk.parent);
    // The query is about the note that the component holds, so the caller loads it first.
    DuringCall(desk.parent, [&] { component.QuerySituation(); });
    const sefaz::TNFeConsulta& situation = component.WebServices.Consulta;
    if (situation.cStat != 0 && !platform::TrimmedView(situation.ProtocolNumber).empty())
        for (const auto& item : situation.procEventoNFe)
            dialog.CEventos->addItem(QString::fromStdString(EventEntry(item.RetEventoNFe.InfEvento)));
    // Qt makes the first entry added current; this undoes it, so that no event is chosen by
    // default.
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
    // Filled from the selected row only. With files it stays empty and unread, since the second
    // file dialog then names the event and the entry only tells whether to go on.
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
    if (LoadNoteEvent(desk, eventFile))
        component.PrintEvents();
}

} // namespace emissor::desk
