// The summaries of the listed notes: the management report, the gaps in their numbering, their sub-totals, and the
// accessory report for the interstate tax guide of one of them. They read the list and the stored documents, and
// write nothing.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

class QProgressBar;
class QWidget;

namespace emissor::desk {

/// "Imprimir": the preview of the list, which must be ordered by situation and number.
void ShowManagementReport(const DataSet& notes, const std::string& templateFile, QWidget* parent);

/// "Saltos": tells each gap of the list's numbers, by its first missing number.
void CheckNumberGaps(const DataSet& notes, QWidget* parent);

struct NFeListWork {
    TQorIBDatabase& database;
    sefaz::TNFeComponent& component;
    printing::TDANFEReportPrinter& printer;
    const DataSet& notes;
    QProgressBar& notesDone;
    QProgressBar& itemsDone;
    QWidget* parent;
};

/// "Sub-Totais": reads every listed note's stored document. A missing or unreadable one ends the run with its error.
void ShowSubTotals(const NFeListWork& work);

/// "Relatório Acessório de GNRE" of the selected note, sent out of the state of the firm of `emitterUF`.
void ShowGnreReport(sefaz::TNFeComponent& component, printing::TDANFEReportPrinter& printer, const DataSet& notes,
                    const std::string& emitterUF, QWidget* parent);

} // namespace emissor::desk
