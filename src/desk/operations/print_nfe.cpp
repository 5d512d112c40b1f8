/*
 * Prints loaded notes by one common path, PrintLoadedNotes, which both entry points reach after
 * loading a file. The printer and the component are shared with the desk's other operations, so
 * the protocol text is reset before printing and the notes are emptied after it.
 */
#include "desk/operations/print_nfe.h"

#include "desk/rules/text.h"
#include "desk/ui/messages.h"

namespace emissor::desk {

void PrintLoadedNotes(const NFeDesk& desk) {
    sefaz::TNFeComponent& component = desk.component;
    // A registration left from an earlier contingency note would otherwise be printed on this one.
    desk.printer.ProtocoloNFe.clear();
    // A note issued in DPEC contingency carries the registration of its declaration in place of a protocol.
    if (!component.NotasFiscais.empty() && component.NotasFiscais.ItemAt(0).NFe.Ide.tpEmis == core::teDPEC) {
        sefaz::TNFeConsultaDPEC& query = component.WebServices.ConsultaDPEC;
        // The ID is the key behind a prefix: "NFe" and 44 digits give the 44 digits.
        query.SetAccessKey(DigitsOnly(component.NotasFiscais.ItemAt(0).NFe.infNFe.ID));
        DuringCall(desk.parent, [&] { query.RunOrRaise(); });
        desk.printer.ProtocoloNFe = query.nRegDPEC + " " + ShortDateTime(query.dhRegDPEC);
    }
    LinkPrinter(desk);
    PreparePrinter(desk);
    component.NotasFiscais.PrintAll();
    component.NotasFiscais.clear();
}

void PrintNFeFromFile(const NFeDesk& desk) {
    LinkPrinter(desk);
    std::string file;
    if (!ChooseNoteFile(desk, file)) {
        // A closed dialog also leaves no note loaded.
        desk.component.NotasFiscais.clear();
        return;
    }
    LoadNoteFile(desk.component, file);
    PrintLoadedNotes(desk);
}

void PrintSelectedNFe(const NFeDesk& desk, const DataSet& notes) {
    LinkPrinter(desk);
    const auto row = SelectedNote(notes, desk.parent);
    if (!row)
        return;
    const std::string key = row->AsString("CHAVE");
    if (!StoredNoteExists(desk.component, key))
        return ui::ShowInformation(desk.parent, "Arquivo não encontrado");
    LoadNoteFile(desk.component, StoredNoteFile(desk.component, key));
    PrintLoadedNotes(desk);
}

} // namespace emissor::desk
