// "Emitir NF-e Complementar (CE)": the note that completes the ICMS of an interstate note already issued.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

class QWidget;

namespace emissor::desk {

struct ComplementaryNFeParameters {
    TQorIBDatabase& mainDatabase;
    /// The legal name of the firm selected in the emitter combo, whose row is read when the note is made.
    std::string legalName;
    /// The list of issued notes; its current row is the note to complete.
    const DataSet& issuedNotes;
    /// The desk's own, which is set up for the firm and linked to the printer before the note is made.
    sefaz::TNFeComponent& deskComponent;
    printing::TDANFEReportPrinter& printer;
    QWidget* parent;
};

/// Reads the original's stored document, asks for the number and sends the note. Nothing is asked or sent when the
/// stored document is missing. A failure of the send raises; what follows an authorisation is told, not raised.
void IssueComplementaryNFe(const ComplementaryNFeParameters& parameters);

} // namespace emissor::desk
