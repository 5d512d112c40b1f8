// The data set of the events that are printed.
#include "platform/text.h"
#include "printing/danfe/danfe_report_data.h"
#include "printing/documents/cells.h"
#include "printing/documents/event_cells.h"
#include "sefaz/nfe/messages/event_batch.h"

namespace emissor::printing {
namespace {

using platform::ReplaceAll;

/// Sets each numbered condition on a line of its own.
std::string ConditionsOfUse(const std::string& paragraph) {
    // The inner call breaks the line before the first condition, the outer one after each
    // semicolon: "com: I - x; II - y" becomes "com:\r I - x;\r II - y".
    return ReplaceAll(ReplaceAll(paragraph, "com: I", "com:\r I"), ";", ";\r");
}

Cells EventRow(const sefaz::TInfEventoCollectionItem& item) {
    const auto& detail = item.InfEvento.detEvento;
    // A correction fills xCondUso and xCorrecao, any other event fills xJust, and OnlyIf leaves
    // the rest without a value.
    const bool isCorrection = item.InfEvento.tpEvento == core::teCCe;
    return Joined({
        EventCells(item.InfEvento, item.InfEvento.chNFe, item.RetInfEvento),
        {
            Memo("xJust", OnlyIf(!isCorrection, detail.xJust)),
            Memo("xCondUso", OnlyIf(isCorrection, ConditionsOfUse(detail.xCondUso()))),
            Memo("xCorrecao", OnlyIf(isCorrection, ReplaceAll(detail.xCorrecao, ";", "\r"))),
        },
    });
}

} // namespace

void TDANFEReportData::FillEventos() {
    // Evento must be set beforehand. With no events, a default-constructed data set replaces the
    // old rows.
    cdsEventos = Evento->Evento.empty() ? platform::DataSet() : RowsOf(Evento->Evento, EventRow);
}

} // namespace emissor::printing
