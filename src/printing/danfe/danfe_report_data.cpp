/*
 * Ties the report engine to the data sets that the templates read. The constructor registers each
 * set under its template name, FillDatasets rebuilds the note's tables from NFe, and CloseDatasets
 * drops them before the next job. While the report is being prepared, the engine calls back into
 * frxReportBeforePrint, which reads the same NFe to settle the logo and draw the QR code. NFe must
 * therefore be set before filling and stay valid until the preparation ends.
 */
#include "printing/danfe/danfe_report_data.h"

#include "core/dfe_util.h"
#include "core/nfe/nfe.h"
#include "platform/encoding.h"
#include "platform/text.h"
#include "printing/engine/barcodes.h"
#include "sefaz/nfce_qr_code.h"
#include "sefaz/nfe/component.h"

namespace emissor::printing {
namespace {

// The constructor and CloseDatasets both walk this table, so a data set missing from it would be
// neither registered with the report nor closed between jobs. Pointers to members let one constant
// table serve each instance.
constexpr std::pair<std::string_view, platform::DataSet TDANFEReportData::*> kDataSets[] = {
    {"Identificacao", &TDANFEReportData::cdsIdentificacao},
    {"Emitente", &TDANFEReportData::cdsEmitente},
    {"Destinatario", &TDANFEReportData::cdsDestinatario},
    {"DadosProdutos", &TDANFEReportData::cdsDadosProdutos},
    {"Parametros", &TDANFEReportData::cdsParametros},
    {"InformacoesAdicionais", &TDANFEReportData::cdsInformacoesAdicionais},
    {"Duplicatas", &TDANFEReportData::cdsDuplicatas},
    {"CalculoImposto", &TDANFEReportData::cdsCalculoImposto},
    {"Transportador", &TDANFEReportData::cdsTransportador},
    {"Veiculo", &TDANFEReportData::cdsVeiculo},
    {"Volumes", &TDANFEReportData::cdsVolumes},
    {"ISSQN", &TDANFEReportData::cdsISSQN},
    {"Fatura", &TDANFEReportData::cdsFatura},
    {"LocalRetirada", &TDANFEReportData::cdsLocalRetirada},
    {"LocalEntrega", &TDANFEReportData::cdsLocalEntrega},
    {"Eventos", &TDANFEReportData::cdsEventos},
    {"Pagamento", &TDANFEReportData::cdsPagamento},
};

constexpr int kQuietZone = 1;

} // namespace

TDANFEReportData::TDANFEReportData(sefaz::TDANFEPrinter& printer)
    : DocumentReport(printer, sefaz::Raise<EDANFEReportError>), DANFE(printer) {
    for (const auto& [name, dataSet] : kDataSets)
        frxReport.AddDataSet(name, this->*dataSet);
    // The handler captures this, so the object must stay at the same address for as long as
    // frxReport can raise the event.
    frxReport.OnBeforePrint = [this](ReportObject& object) { frxReportBeforePrint(object); };
}

// NFe must be set, since it is dereferenced throughout. FillDadosProdutos opens Parametros itself
// when it is still closed, so its place before FillParametros does no harm.
void TDANFEReportData::FillDatasets() {
    FillIdentificacao();
    FillEmitente();
    FillDestinatario();
    FillDadosProdutos();
    FillParametros();
    FillCalculoImposto();
    FillTransportador();
    FillVeiculo();
    FillVolumes();
    FillDuplicatas();
    FillISSQN();
    FillLocalRetirada();
    FillLocalEntrega();
    FillFatura();
    FillPagamento();
    FillInformacoesAdicionais();
    // The field TpImp knows only portrait and the rest.
    frxReport.SetVariable("Simplificado", NFe->Ide.tpImp == core::tiSimplificado);
}

void TDANFEReportData::CloseDatasets() {
    // With NFe null, frxReportBeforePrint returns at once and cannot read a note that is gone.
    NFe = nullptr;
    for (const auto& [name, dataSet] : kDataSets)
        (this->*dataSet).Close();
}

void TDANFEReportData::frxReportBeforePrint(ReportObject& object) {
    // An event report may be prepared with no note at all, which leaves NFe null here.
    if (!NFe || object.Name.empty())
        return;
    const bool isNFCe = NFe->Ide.modelo == kNFCeModel;
    // Full-page layouts keep their objects just as the template has them.
    if (!isNFCe && NFe->Ide.tpImp != core::tiSimplificado)
        return;
    const auto isNamed = [&](std::string_view name) { return platform::EqualsNoCase(object.Name, name); };
    // The band that follows the logo is ReportTitle1 on an NFC-e and PageHeader1 on a simplified
    // DANFE. A blank Logo hides both the band and ImgLogo.
    if (isNamed("ImgLogo") || isNamed(isNFCe ? "ReportTitle1" : "PageHeader1"))
        object.Visible = core::DFeUtil::IsNotBlank(DANFE.Logo);
    if (isNFCe && isNamed("ImgQrCode"))
        DrawQRCode(QRCodeText(), object.Picture);
}

void TDANFEReportData::DrawQRCode(const std::string& text, QImage& picture) {
    picture = EncodeQrCode(std::string(platform::kByteOrderMark) + text, kQuietZone);
}

sefaz::TNFeComponent& TDANFEReportData::LinkedComponent() const {
    if (!DANFE.NFeComponent())
        throw EDANFEReportError("Propriedade NFeComponent não assinalada.");
    return *DANFE.NFeComponent();
}

// Unlike LinkedComponent, this does not raise, so a note handed over directly can be filled
// without a linked component.
sefaz::InstallationSettings TDANFEReportData::Installation() const {
    return DANFE.NFeComponent() ? DANFE.NFeComponent()->World().installation : sefaz::InstallationSettings();
}

std::string TDANFEReportData::QRCodeText() const {
    // Without the firm's security code the state would refuse the QR code, so a receipt is not printed without it.
    const sefaz::TGeralConf& general = LinkedComponent().Configuracoes.Geral;
    const core::TDest& consumer = NFe->Dest;
    // A foreign id, when there is one, takes the place of the CNPJ or CPF. The digest comes from
    // the note's signature, so it is there only once the note has been signed.
    return sefaz::NotaUtil::NFCeQRCodeURL(
        Installation(), {.stateCode = NFe->Ide.cUF,
                         .environment = NFe->Ide.tpAmb,
                         .accessKey = NFe->infNFe.ID,
                         .recipient = consumer.idEstrangeiro.empty() ? consumer.CNPJCPF : consumer.idEstrangeiro,
                         .issued = NFe->Ide.dEmi,
                         .vNF = NFe->Total.ICMSTot.vNF,
                         .vICMS = NFe->Total.ICMSTot.vICMS,
                         .digestValue = NFe->signature.DigestValue,
                         .idToken = general.IdToken,
                         .token = general.Token});
}

} // namespace emissor::printing
