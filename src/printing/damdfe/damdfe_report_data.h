// The data sets that the DAMDFE and the manifest's event templates read, and the rules that fill them.
#pragma once

#include "mdfe/damdfe_printer.h"
#include "printing/documents/document_report.h"

#include <stdexcept>

namespace emissor::mdfe {
struct TMDFe;
class TEventoMDFe;
} // namespace emissor::mdfe

namespace emissor::printing {

struct EDAMDFEReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Each Fill makes its data set anew, so no row survives from one manifest to the next.
class TDAMDFEReportData : public DocumentReport {
public:
    /// Not owned. They must be alive from the filling until the report is prepared.
    const mdfe::TMDFe* MDFe = nullptr;
    const mdfe::TEventoMDFe* Evento = nullptr;
    const mdfe::TDAMDFEPrinter& DAMDFe;

    platform::DataSet cdsIdentificacao, cdsEmitente, cdsModalRodo, CDSModalAereo, CDSModalAqua, CDSModalFerrov,
        cdsParametros, CDSModalFerrovVagoes, CDSDocumentos, cdsEventos, cdsMunCarrega, cdsPercurso;

    explicit TDAMDFEReportData(mdfe::TDAMDFEPrinter& printer);

    /// All but Eventos, from MDFe.
    void FillDatasets();
    /// Leaves nothing of the last manifest, or of the last events.
    void CloseDatasets();

    void FillParametros();
    void FillIdentificacao();
    void FillMunCarrega();
    void FillPercurso();
    void FillEmitente();
    void FillDocumentos();
    /// All five are made; only the manifest's own modal has a row.
    void FillModais();
    void FillEventos();

    /// Answers "CANCELADO" with the printer's MDFeCancelada.
    void frxReportGetValue(const std::string& name, Value& value) const;
};

} // namespace emissor::printing
