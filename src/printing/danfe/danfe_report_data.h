// The data sets that the DANFE and event templates read, and the rules that fill them from a note.
#pragma once

#include "printing/danfe/danfe_options.h"
#include "printing/documents/document_report.h"
#include "sefaz/installation.h"
#include "sefaz/nfe/danfe_printer.h"

#include <stdexcept>

namespace emissor::sefaz {
class TEventoNFe;
}

namespace emissor::printing {

struct EDANFEReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kNFCeModel = 65;

/// Each Fill makes its data set anew, so no row survives from one note to the next.
class TDANFEReportData : public DocumentReport, public DanfeOptions {
public:
    /// Not owned. They must be alive from the filling until the report is prepared.
    const core::TNFe* NFe = nullptr;
    const sefaz::TEventoNFe* Evento = nullptr;
    const sefaz::TDANFEPrinter& DANFE;

    platform::DataSet cdsIdentificacao, cdsEmitente, cdsDestinatario, cdsDadosProdutos, cdsParametros,
        cdsInformacoesAdicionais, cdsDuplicatas, cdsCalculoImposto, cdsTransportador, cdsVeiculo, cdsVolumes, cdsISSQN,
        cdsFatura, cdsLocalRetirada, cdsLocalEntrega, cdsEventos, cdsPagamento;

    explicit TDANFEReportData(sefaz::TDANFEPrinter& printer);

    /// All but Eventos, from NFe.
    void FillDatasets();
    /// Leaves nothing of the last note, or of the last events.
    void CloseDatasets();

    void FillIdentificacao();
    void FillEmitente();
    void FillDestinatario();
    void FillDadosProdutos();
    void FillParametros();
    void FillCalculoImposto();
    void FillTransportador();
    void FillVeiculo();
    void FillVolumes();
    void FillDuplicatas();
    void FillISSQN();
    void FillLocalRetirada();
    void FillLocalEntrega();
    void FillFatura();
    void FillPagamento();
    void FillInformacoesAdicionais();
    void FillEventos();

    /// Shows or hides the logo of the narrow layouts, and draws the QR code of an NFC-e.
    void frxReportBeforePrint(ReportObject& object);
    static void DrawQRCode(const std::string& text, QImage& picture);

    /// Raises when the printer is linked to none.
    sefaz::TNFeComponent& LinkedComponent() const;

private:
    /// The linked component's, or the defaults.
    sefaz::InstallationSettings Installation() const;
    std::string QRCodeText() const;
};

} // namespace emissor::printing
