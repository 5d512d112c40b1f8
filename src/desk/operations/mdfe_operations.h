// The operations on the manifest selected in the list of issued manifests: refreshing its row, printing its DAMDFE,
// and cancelling or closing it at the authority.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "mdfe/component.h"
#include "printing/damdfe/damdfe_report_printer.h"

#include <functional>

class QWidget;

namespace emissor::desk {

/// The desk window's own MDF-e component and DAMDFE printer, its main database, the selected emitter's legal name, the
/// list, and itself, which asks and tells.
struct MDFeDesk {
    TQorIBDatabase& database;
    mdfe::TMDFeComponent& component;
    printing::TDAMDFEReportPrinter& printer;
    /// Every operation sets the component up from this firm's row as it is then.
    std::string legalName;
    /// Its current row is the selected manifest.
    const DataSet& manifests;
    /// Runs the list's query again.
    std::function<void()> requery;
    QWidget* parent;
};

/// The stored manifest of a key, in the sub-folder "MDFe" of the save folder; empty when the key cannot name a file.
std::string StoredManifestFile(const mdfe::TMDFeComponent& component, std::string_view key);

/// Asks the authority and writes the row again from its answer.
void RefreshManifest(const MDFeDesk& desk);
void PrintManifest(const MDFeDesk& desk);
void CancelManifest(const MDFeDesk& desk);
void CloseManifest(const MDFeDesk& desk);

/// The closing's choices: each unloading municipality of the manifest that lies in its final unloading state.
std::vector<std::string> ClosingMunicipalities(const mdfe::TMDFe& manifest);

} // namespace emissor::desk
