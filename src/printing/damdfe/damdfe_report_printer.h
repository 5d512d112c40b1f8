// Prints, previews and exports the DAMDFE of manifests, and their events, from report templates.
#pragma once

#include "mdfe/damdfe_printer.h"
#include "printing/damdfe/damdfe_report_data.h"

#include <string>

namespace emissor::printing {

/// Its own errors are EDAMDFEReportError; those of the report engine and of the files pass through.
class TDAMDFEReportPrinter : public mdfe::TDAMDFEPrinter {
public:
    /// The path of the DAMDFE template.
    std::string FastFile;
    /// The path of the event template.
    std::string FastFileEvento;
    /// Shows the print dialog when a DAMDFE is printed without a preview.
    bool SelecionaImpressora = false;
    int EspessuraBorda = 1;
    double TamanhoCanhoto = 0;
    double AlturaEstampaFiscal = 0;
    TDAMDFEReportData dmDAMDFe{*this};

    /// Of the manifest, or of all that the linked component holds. False when it holds none; a failure raises.
    bool PrepareReport(const mdfe::TMDFe* manifest = nullptr);
    /// Of the linked component's events, with its first manifest when it holds one.
    bool PrepareEventReport();

    /// Each prepares, and gives the report, good until the next preparation. Null without a template or a manifest.
    Report* GetPreparedReport();
    Report* GetPreparedReportEvento();

    void PrintDAMDFE(const mdfe::TMDFe* manifest = nullptr) override;
    /// Writes "<key>.pdf" for the manifest, or for each one that the linked component holds, with that one alone.
    void PrintDAMDFEPDF(const mdfe::TMDFe* manifest = nullptr) override;
    void PrintEvent() override;
    /// Writes "<key of the first event>-evento.pdf".
    void PrintEventPDF() override;

private:
    void BeginPreparation();
    void Fill(const mdfe::TMDFe& manifest);
    void ExportManifest(const mdfe::TMDFe& manifest);
};

} // namespace emissor::printing
