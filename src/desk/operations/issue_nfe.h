// "Emitir NF-e": from the selected order to an authorised, printed and recorded note, through the issue dialog.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

class QWidget;

namespace emissor::desk {

/// What the desk window holds when the user asks for a note.
struct IssueNFeParameters {
    TQorIBDatabase& mainDatabase;
    TQorIBDatabase& supportDatabase;
    /// The legal name of the firm selected in the emitter combo, whose row is read when the dialog opens.
    std::string legalName;
    /// The orders list; its current row is the selected order.
    const DataSet& orders;
    /// The desk's own component, whose printer the dialog borrows and gives back.
    sefaz::TNFeComponent& deskComponent;
    printing::TDANFEReportPrinter& printer;
    QWidget* parent;
};

/// Asks first when the order already has a note, then shows the dialog until the note is sent or the user closes it.
/// The dialog's choices of driver, vehicle and printing are remembered for the next one. What its buttons raise goes
/// to the desk's exception handler; what this raises before the dialog opens goes to the caller.
/// True when the dialog was shown, after which the desk runs its orders query again.
bool IssueNFe(const IssueNFeParameters& parameters);

} // namespace emissor::desk
