/*
 * Builds the summaries that the desk shows for its list of issued notes. The management report and
 * the gap check work from the list's rows alone, while the sub-totals and the GNRE report also
 * load each note's stored document into the shared component, replacing the notes it held. Both of
 * these link component and printer before loading. Results go to a preview, a message or a dialog.
 */
#include "desk/operations/nfe_reports.h"

#include "desk/data/register.h"
#include "desk/operations/nfe_desk.h"
#include "desk/rules/gnre_bases.h"
#include "desk/rules/number_gaps.h"
#include "desk/rules/sub_totals.h"
#include "desk/rules/text.h"
#include "desk/ui/form_gnre.h"
#include "desk/ui/messages.h"
#include "desk/ui/progress_scope.h"
#include "platform/cell_value.h"
#include "printing/management/management_report.h"

#include <QCoreApplication>
#include <QLabel>

namespace emissor::desk {
namespace {

void LinkPrinter(sefaz::TNFeComponent& component, printing::TDANFEReportPrinter& printer) {
    printer.SetNFeComponent(&component);
    component.SetDANFE(&printer);
}

std::string AmountText(core::Currency amount) {
    return FormatAmount(amount);
}

void SetText(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
}

} // namespace

void ShowManagementReport(const DataSet& notes, const std::string& templateFile, QWidget* parent) {
    printing::TFormRelatorio report(templateFile);
    report.Prepare(notes);
    report.ShowPreview(parent);
}

void CheckNumberGaps(const DataSet& notes, QWidget* parent) {
    std::vector<long long> numbers;
    // A list that is not open leaves the vector empty, and an empty report from NumberGapReport
    // shows nothing.
    if (notes.IsOpen())
        for (const Row note : notes)
            numbers.push_back(note.AsInteger("NUMERO"));
    const std::string report = NumberGapReport(std::move(numbers));
    if (!report.empty())
        ui::ShowError(parent, "Há um salto de notas: " + report);
}

void ShowSubTotals(const NFeListWork& work) {
    LinkPrinter(work.component, work.printer);
    // A closed list counts as zero: the loop is skipped and the message shows totals to which no
    // note was added.
    const int count = work.notes.IsOpen() ? static_cast<int>(work.notes.RecordCount()) : 0;
    ui::ProgressScope notesDone(work.notesDone, count);
    ui::ProgressScope itemsDone(work.itemsDone);
    // Passed to the totals as a callback, so they can ask for a product's family by its code
    // without knowing the database. It captures by reference and must not outlive this function.
    const ProductFamily family = [&](const std::string& code) {
        return ProductFamilyOf(work.database, platform::CellToInteger(code));
    };
    SubTotals totals;
    for (int position = 0; position < count; ++position) {
        const Row note = work.notes.RowAt(position);
        notesDone.Advance();
        LoadNoteFile(work.component, StoredNoteFile(work.component, note.AsString("CHAVE")));
        // Valid for this pass only, since the next LoadNoteFile clears the list that holds the
        // note.
        const core::TNFe& nfe = work.component.NotasFiscais.ItemAt(0).NFe;
        itemsDone.SetMaximum(static_cast<int>(nfe.Det.size()));
        totals.Add({nfe, note.AsString("UF_DESTINO"), note.AsString("PESSOA_F_J")}, family);
        itemsDone.SetValue(static_cast<int>(nfe.Det.size()));
        // Back to zero, so that the items bar starts afresh with the next note.
        itemsDone.SetValue(0);
        // The loop runs on the window's own thread; without this the bars would not repaint until
        // the end. Other pending events are handled here too.
        QCoreApplication::processEvents();
    }
    ui::ShowInformation(work.parent, totals.Message());
}

void ShowGnreReport(sefaz::TNFeComponent& component, printing::TDANFEReportPrinter& printer, const DataSet& notes,
                    const std::string& emitterUF, QWidget* parent) {
    if (!notes.IsOpen() || notes.IsEmpty())
        return ui::ShowInformation(parent, "Nenhuma NF-e selecionada");
    const Row note = notes.Current();
    // These refusals need only the row, so they come before the component is touched and any file
    // is read.
    if (note.AsString("PESSOA_F_J") == "F")
        return ui::ShowInformation(parent, "Informação não permitida para Contribuintes pessoa Física");
    if (note.AsString("UF_DESTINO") == emitterUF)
        return ui::ShowInformation(parent, "Informação não permitida para Contribuintes de dentro do estado");
    LinkPrinter(component, printer);
    // Tested ahead of the load so that an absent document is told as plain information;
    // LoadNoteFile would raise instead.
    if (!StoredNoteExists(component, note.AsString("CHAVE")))
        return ui::ShowInformation(parent, "Arquivo não encontrado");

    LoadNoteFile(component, StoredNoteFile(component, note.AsString("CHAVE")));
    const core::TNFe& nfe = component.NotasFiscais.ItemAt(0).NFe;
    ui::TFormGNRE dialog(parent);
    // Number, CNPJ, state and total come from the list's row; the name and the bases come from the
    // stored document.
    SetText(dialog.LNumero, note.AsString("NUMERO"));
    SetText(dialog.LRazao, nfe.Dest.xNome);
    SetText(dialog.LCNPJ, note.AsString("CNPJ"));
    SetText(dialog.LUF, note.AsString("UF_DESTINO"));
    SetText(dialog.LTotal, AmountText(AmountOf(note, "TOTAL_NFE")));
    const GnreBases bases = SumGnreBases(nfe);
    SetText(dialog.LBT12, AmountText(bases.at12.total));
    SetText(dialog.LBT4, AmountText(bases.at4.total));
    SetText(dialog.LBPC12, AmountText(bases.at12.tyresAndTubes));
    SetText(dialog.LBPC4, AmountText(bases.at4.tyresAndTubes));
    SetText(dialog.LBP12, AmountText(bases.at12.parts));
    SetText(dialog.LBP4, AmountText(bases.at4.parts));
    dialog.exec();
}

} // namespace emissor::desk
