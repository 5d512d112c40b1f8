// Prints, previews and exports the DANFE of notes, and their events, from report templates.
#pragma once

#include "printing/danfe/danfe_options.h"
#include "printing/danfe/danfe_report_data.h"
#include "sefaz/nfe/danfe_printer.h"
#include "sefaz/nfe/messages/event_batch.h"

#include <string>

namespace emissor::printing {

/// Its own errors are EDANFEReportError; those of the report engine and of the files pass through.
class TDANFEReportPrinter : public sefaz::TDANFEPrinter, public DanfeOptions {
public:
    /// The DANFE template: the path of a file that ends in ".fr3", or else the template's own text.
    std::string FastFile;
    /// The path of the event template.
    std::string FastFileEvento;
    int EspessuraBorda = 1;
    bool ShowDialog = false;
    /// This one reaches the page, not the contract's.
    using DanfeOptions::vTroco;
    TDANFEReportData dmDanfe{*this};

    /// Of the note, or of all that the linked component holds. False when it holds none; a failure raises.
    bool PrepareReport(const core::TNFe* note = nullptr);
    /// Of the linked component's events, with its first note when it holds one.
    bool PrepareEventReport();

    /// Each prepares, and gives the report, good until the next preparation. Null without a template or a note.
    Report* GetPreparedReport();
    Report* GetPreparedReportEvento();

    void PrintDANFE(const core::TNFe* note = nullptr) override;
    void PrintDANFESummary(const core::TNFe* note = nullptr) override;
    /// Writes "<key>-nfe.pdf". Several notes go into one file, named after the last.
    void PrintDANFEPDF(const core::TNFe* note = nullptr) override;
    void PrintEvent(const core::TNFe* note = nullptr) override;
    /// Writes "<digits of the first event's Id>-procEventoNFe.pdf".
    void PrintEventPDF(const core::TNFe* note = nullptr) override;

private:
    void BeginPreparation();
    void LoadNoteTemplate();
    void Fill(const core::TNFe& note);
    void PrintNotes(const core::TNFe* note, bool detailed);

    /// What the event report was last prepared from.
    sefaz::TEventoNFe printedEvents_;
};

} // namespace emissor::printing
