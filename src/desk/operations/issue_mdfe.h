// "Emitir MDF-e": from the marked notes to an authorised, recorded and printed manifest, through the MDF-e dialog.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/manifest.h"
#include "mdfe/component.h"
#include "printing/damdfe/damdfe_report_printer.h"

class QWidget;

namespace emissor::desk {

struct IssueMDFeParameters {
    TQorIBDatabase& mainDatabase;
    /// The legal name of the firm selected in the emitter combo, whose row is read when the dialog opens.
    std::string legalName;
    /// The list of issued notes, queried for the marked ones.
    const DataSet& notes;
    /// The desk's own component, whose printer the dialog borrows and gives back.
    mdfe::TMDFeComponent& deskComponent;
    printing::TDAMDFEReportPrinter& printer;
    QWidget* parent;
};

/// Shows the dialog with the load of the listed notes until the manifest is sent or the user closes it.
void IssueMDFe(const IssueMDFeParameters& parameters);

/// Fills the component's only manifest from the load, and sends it as batch 0 without printing. Every failure raises.
bool BuildMDFeFromNotes(mdfe::TMDFeComponent& component, const Row& emitter, const ManifestContent& content);

/// For the component's authorised manifest: makes its number the firm's last, asks the authority for its situation,
/// records its row and prints it. Each step is tried even when the one before failed, since the manifest exists at the
/// authority whatever happens here; every failure is told to the user afterwards, with the key. True when all went
/// well.
bool FinishAuthorisedMDFe(mdfe::TMDFeComponent& component, TQorIBDatabase& database, const std::string& legalName,
                          QWidget* parent);

/// The ten lines of the dialog's "Status".
std::string MDFeServiceStatusText(const sefaz::StatusFields& answer);

} // namespace emissor::desk
