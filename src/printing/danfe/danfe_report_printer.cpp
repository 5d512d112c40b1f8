/*
 * Runs a print job from template to output. A preparation clears the last job's data, copies the
 * options, loads the template, fills the data sets through dmDanfe and prepares the report. The
 * print and export methods then take the file name from dmDanfe.NFe or dmDanfe.Evento, so they
 * depend on a preparation having succeeded first.
 */
#include "printing/danfe/danfe_report_printer.h"

#include "core/dfe_util.h"
#include "platform/text.h"
#include "sefaz/nfe/component.h"

namespace emissor::printing {
namespace {

using core::DFeUtil::DigitsOnly;
using core::DFeUtil::IsNotBlank;

constexpr char kNoteTitle[] = "Nota Fiscal Eletrônica";
constexpr char kEventTitle[] = "Eventos Nota Fiscal Eletrônica";

} // namespace

bool TDANFEReportPrinter::PrepareReport(const core::TNFe* note) {
    BeginPreparation();
    LoadNoteTemplate();
    Report& report = dmDanfe.frxReport;
    report.PrintOptions = {NumCopias, Impressora.empty() ? kDefaultPrinter : Impressora, ShowDialog};
    report.ShowProgress = MostrarStatus;

    // Without a note, each loaded one is filled and prepared in turn, which leaves dmDanfe.NFe on
    // the last of them.
    if (!note)
        return dmDanfe.PrepareEach(dmDanfe.LinkedComponent().NotasFiscais,
                                   [this](sefaz::NotaFiscal& loaded) { Fill(loaded.PrintedNFe()); });
    Fill(*note);
    report.Prepare();
    return true;
}

bool TDANFEReportPrinter::PrepareEventReport() {
    BeginPreparation();
    dmDanfe.LoadTemplateFile(FastFileEvento, "EVENTO");
    dmDanfe.frxReport.PrintOptions.Copies = NumCopias;

    sefaz::TNFeComponent& component = dmDanfe.LinkedComponent();
    if (component.EventoNFe.Evento.empty())
        throw EDANFEReportError("Evento não foi assinalado.");
    // Kept in a member because dmDanfe.Evento points to it, and PrintEvent and PrintEventPDF still
    // read it after this method returns.
    printedEvents_ = component.EventoNFe.AsRegistered();
    dmDanfe.Evento = &printedEvents_;
    dmDanfe.FillEventos();
    // PossuiNFe is set only when a note is loaded. Only the first note is filled, however many
    // there are.
    if (component.NotasFiscais.Count() > 0) {
        dmDanfe.frxReport.SetVariable("PossuiNFe", std::string("S"));
        Fill(component.NotasFiscais.ItemAt(0).PrintedNFe());
    }
    dmDanfe.frxReport.Prepare();
    return true;
}

Report* TDANFEReportPrinter::GetPreparedReport() {
    // The blank check comes first, so a missing template gives null before any preparation starts.
    return IsNotBlank(FastFile) && PrepareReport() ? &dmDanfe.frxReport : nullptr;
}

Report* TDANFEReportPrinter::GetPreparedReportEvento() {
    return IsNotBlank(FastFileEvento) && PrepareEventReport() ? &dmDanfe.frxReport : nullptr;
}

void TDANFEReportPrinter::PrintDANFE(const core::TNFe* note) {
    PrintNotes(note, true);
}

void TDANFEReportPrinter::PrintDANFESummary(const core::TNFe* note) {
    PrintNotes(note, false);
}

void TDANFEReportPrinter::PrintDANFEPDF(const core::TNFe* note) {
    // When nothing was prepared NFe may be null, so the key is read only after success.
    if (PrepareReport(note))
        dmDanfe.ExportPdf(DigitsOnly(dmDanfe.NFe->infNFe.ID) + "-nfe.pdf", kNoteTitle);
}

void TDANFEReportPrinter::PrintEvent(const core::TNFe*) {
    PrepareEventReport();
    dmDanfe.PreviewOrPrint(kEventTitle,
                           DigitsOnly(dmDanfe.Evento->Evento.ItemAt(0).InfEvento.Id) + "-procEventoNFe.pdf");
}

void TDANFEReportPrinter::PrintEventPDF(const core::TNFe*) {
    PrepareEventReport();
    dmDanfe.ExportPdf(DigitsOnly(dmDanfe.Evento->Evento.ItemAt(0).InfEvento.Id) + "-procEventoNFe.pdf", kEventTitle);
}

void TDANFEReportPrinter::BeginPreparation() {
    dmDanfe.CloseDatasets();
    // Copies just the DanfeOptions part of this printer to where the Fill methods read it. An
    // option changed later waits for the next preparation.
    static_cast<DanfeOptions&>(dmDanfe) = *this;
}

void TDANFEReportPrinter::LoadNoteTemplate() {
    dmDanfe.RequireTemplate(FastFile, "DANFE");
    // Upper-casing makes "danfe.fr3" and "DANFE.FR3" both count as paths.
    if (platform::ToUpper(FastFile).ends_with(".FR3"))
        dmDanfe.LoadTemplateFile(FastFile, "DANFE");
    else
        dmDanfe.frxReport.LoadFromText(FastFile);
}

void TDANFEReportPrinter::Fill(const core::TNFe& note) {
    dmDanfe.NFe = &note;
    dmDanfe.FillDatasets();
}

void TDANFEReportPrinter::PrintNotes(const core::TNFe* note, bool detailed) {
    // Must be set before PrepareReport, which copies the options. When false, an NFC-e prints
    // without its items.
    Detalhado = detailed;
    if (!PrepareReport(note))
        return;
    // Several notes in one job have no one name of their own.
    const bool one = note || dmDanfe.LinkedComponent().NotasFiscais.Count() == 1;
    dmDanfe.PreviewOrPrint(kNoteTitle, one ? DigitsOnly(dmDanfe.NFe->infNFe.ID) + "-nfe.pdf" : std::string());
}

} // namespace emissor::printing
