#include "printing/damdfe/damdfe_report_printer.h"

#include "core/dfe_util.h"
#include "mdfe/component.h"

namespace emissor::printing {
namespace {

using core::DFeUtil::DigitsOnly;
using core::DFeUtil::IsNotBlank;

mdfe::TMDFeComponent& LinkedComponent(const mdfe::TDAMDFEPrinter& printer) {
    if (!printer.MDFeComponent())
        throw EDAMDFEReportError("Propriedade MDFeComponent não assinalada.");
    return *printer.MDFeComponent();
}

} // namespace

bool TDAMDFEReportPrinter::PrepareReport(const mdfe::TMDFe* manifest) {
    BeginPreparation();
    dmDAMDFe.LoadTemplateFile(FastFile, "DAMDFe");
    if (!manifest)
        return dmDAMDFe.PrepareEach(LinkedComponent(*this).Manifestos,
                                    [this](mdfe::Manifesto& loaded) { Fill(loaded.PrintedMDFe()); });
    Fill(*manifest);
    dmDAMDFe.frxReport.Prepare();
    return true;
}

bool TDAMDFEReportPrinter::PrepareEventReport() {
    BeginPreparation();
    dmDAMDFe.LoadTemplateFile(FastFileEvento, "EVENTO");
    dmDAMDFe.frxReport.PrintOptions = {.Copies = NumCopias};

    mdfe::TMDFeComponent& component = LinkedComponent(*this);
    if (component.EventoMDFe.Evento.empty())
        throw EDAMDFEReportError("Evento não foi assinalado.");
    dmDAMDFe.Evento = &component.EventoMDFe;
    dmDAMDFe.FillEventos();
    if (component.Manifestos.Count() > 0)
        Fill(component.Manifestos.ItemAt(0).PrintedMDFe());
    dmDAMDFe.frxReport.Prepare();
    return true;
}

Report* TDAMDFEReportPrinter::GetPreparedReport() {
    return IsNotBlank(FastFile) && PrepareReport() ? &dmDAMDFe.frxReport : nullptr;
}

Report* TDAMDFEReportPrinter::GetPreparedReportEvento() {
    return IsNotBlank(FastFileEvento) && PrepareEventReport() ? &dmDAMDFe.frxReport : nullptr;
}

void TDAMDFEReportPrinter::PrintDAMDFE(const mdfe::TMDFe* manifest) {
    if (!PrepareReport(manifest))
        return;
    dmDAMDFe.frxReport.PrintOptions = {.Copies = NumCopias, .ShowDialog = SelecionaImpressora};
    const std::string key = DigitsOnly(dmDAMDFe.MDFe->infMDFe.Id);
    // Several manifests in one job have no one name of their own.
    const bool one = manifest || LinkedComponent(*this).Manifestos.Count() == 1;
    dmDAMDFe.PreviewOrPrint(key, one ? key + ".pdf" : std::string());
}

void TDAMDFEReportPrinter::PrintDAMDFEPDF(const mdfe::TMDFe* manifest) {
    if (manifest)
        return ExportManifest(*manifest);
    // One file to a manifest, each holding that one alone, so that no file shows another manifest than its name.
    for (mdfe::Manifesto& loaded : LinkedComponent(*this).Manifestos)
        ExportManifest(loaded.PrintedMDFe());
}

void TDAMDFEReportPrinter::PrintEvent() {
    PrepareEventReport();
    const std::string name = DigitsOnly(dmDAMDFe.Evento->Evento.ItemAt(0).InfEvento.chMDFe) + "-evento";
    dmDAMDFe.PreviewOrPrint(name, name + ".pdf");
}

void TDAMDFEReportPrinter::PrintEventPDF() {
    PrepareEventReport();
    const std::string name = DigitsOnly(dmDAMDFe.Evento->Evento.ItemAt(0).InfEvento.chMDFe) + "-evento";
    dmDAMDFe.ExportPdf(name + ".pdf", name);
}

void TDAMDFEReportPrinter::BeginPreparation() {
    dmDAMDFe.CloseDatasets();
}

void TDAMDFEReportPrinter::Fill(const mdfe::TMDFe& manifest) {
    dmDAMDFe.MDFe = &manifest;
    dmDAMDFe.FillDatasets();
}

void TDAMDFEReportPrinter::ExportManifest(const mdfe::TMDFe& manifest) {
    PrepareReport(&manifest);
    const std::string key = DigitsOnly(manifest.infMDFe.Id);
    dmDAMDFe.ExportPdf(key + ".pdf", key);
}

} // namespace emissor::printing
