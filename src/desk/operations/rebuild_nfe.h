// "Importar" and "Verificar Arquivos": the rows of the firm's issued notes rebuilt from their stored documents or from
// any folder of notes, and the list of the listed notes whose stored document is missing.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

#include <functional>

class QProgressBar;
class QWidget;

namespace emissor::desk {

struct NFeRebuild {
    TQorIBDatabase& database;
    sefaz::TNFeComponent& component;
    printing::TDANFEReportPrinter& printer;
    /// The firm selected in the emitter combo, whose rows are rebuilt.
    std::string legalName;
    /// The days of the list of issued notes.
    core::TDateTime from;
    core::TDateTime to;
    QProgressBar& filesDone;
    QProgressBar& itemsDone;
    /// Runs the list of issued notes again, by number, and gives it.
    std::function<const DataSet&()> requery;
    QWidget* parent;
};

/// One file, or with an empty name every stored document of the list's days ("Todos"). Outside a batch it asks
/// whether to confirm each note at the authority, and checks the list's numbers for gaps at the end. A file that
/// cannot be read or recorded is named, keeps the row it had, and the others go on. "Todos" replaces rows file by
/// file and removes the rows of those days that have no stored document only once every file was read, so that an
/// interrupted run loses nothing.
void ImportNFeFromXml(const NFeRebuild& rebuild, const std::string& file, bool batch);
/// Every "-nfe.xml" file of the folder, as a batch: no question, no authority, no gap check.
void ImportNFeFolder(const NFeRebuild& rebuild, const std::string& folder);

/// Of the listed notes, "NUMERO:CHAVE" for each whose stored document is missing, one a line.
std::vector<std::string> MissingNFeFiles(const sefaz::TNFeComponent& component, const DataSet& notes,
                                         QProgressBar& rowsDone);

} // namespace emissor::desk
