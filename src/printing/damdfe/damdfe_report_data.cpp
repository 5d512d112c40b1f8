#include "printing/damdfe/damdfe_report_data.h"

#include "core/dfe_util.h"
#include "mdfe/mdfe.h"
#include "mdfe/mdfe_util.h"
#include "mdfe/messages/event.h"
#include "platform/text.h"
#include "printing/documents/cells.h"
#include "printing/documents/event_cells.h"
#include "printing/documents/printed_text.h"

namespace emissor::printing {
namespace {

using namespace core::DFeUtil;

constexpr std::pair<std::string_view, platform::DataSet TDAMDFEReportData::*> kDataSets[] = {
    {"Identificacao", &TDAMDFEReportData::cdsIdentificacao},
    {"Emitente", &TDAMDFEReportData::cdsEmitente},
    {"ModalRodo", &TDAMDFEReportData::cdsModalRodo},
    {"ModalAereo", &TDAMDFEReportData::CDSModalAereo},
    {"ModalAqua", &TDAMDFEReportData::CDSModalAqua},
    {"ModalFerrov", &TDAMDFEReportData::CDSModalFerrov},
    {"Parametros", &TDAMDFEReportData::cdsParametros},
    {"ModalFerrovVagoes", &TDAMDFEReportData::CDSModalFerrovVagoes},
    {"Documentos", &TDAMDFEReportData::CDSDocumentos},
    {"Eventos", &TDAMDFEReportData::cdsEventos},
    {"MunCarrega", &TDAMDFEReportData::cdsMunCarrega},
    {"Percurso", &TDAMDFEReportData::cdsPercurso},
};

Cells EventRow(const mdfe::TInfEventoCollectionItem& item) {
    const mdfe::TDetEvento& detail = item.InfEvento.detEvento;
    return Joined({
        EventCells(item.InfEvento, item.InfEvento.chMDFe, item.RetInfEvento),
        {
            Memo("xJust", detail.xJust),
            Memo("xCondUso", std::nullopt),
            Memo("xCorrecao", std::nullopt),
            Text("xNome", 60, detail.xNome),
            Text("CPF", 14, FormatCPF(detail.CPF)),
        },
    });
}

} // namespace

TDAMDFEReportData::TDAMDFEReportData(mdfe::TDAMDFEPrinter& printer)
    : DocumentReport(printer, sefaz::Raise<EDAMDFEReportError>), DAMDFe(printer) {
    for (const auto& [name, dataSet] : kDataSets)
        frxReport.AddDataSet(name, this->*dataSet);
    frxReport.OnGetValue = [this](const std::string& name, Value& value) { frxReportGetValue(name, value); };
}

void TDAMDFEReportData::FillDatasets() {
    FillParametros();
    FillIdentificacao();
    FillMunCarrega();
    FillPercurso();
    FillEmitente();
    FillDocumentos();
    FillModais();
}

void TDAMDFEReportData::CloseDatasets() {
    MDFe = nullptr;
    for (const auto& [name, dataSet] : kDataSets)
        (this->*dataSet).Close();
}

void TDAMDFEReportData::FillParametros() {
    const bool hasLogo = !DAMDFe.Logo.empty();
    cdsParametros = OneRow({
        Text("Versao", 5, "1.00"),
        // The logo may be the image itself, which no field size may cut.
        Memo("Imagem", OnlyIf(hasLogo, DAMDFe.Logo)),
        Text("Sistema", 60, SystemName()),
        Text("Usuario", 60, UserSuffix()),
        // What the picture of the template shows: the bytes of the file that Imagem names, or Imagem itself.
        Memo("LogoCarregado", OnlyIf(hasLogo, LogoBytes())),
    });
}

void TDAMDFEReportData::FillEventos() {
    cdsEventos = RowsOf(Evento->Evento, EventRow);
    for (const mdfe::TInfEventoCollectionItem& item : Evento->Evento)
        if (item.InfEvento.tpAmb == core::taHomologacao)
            frxReport.SetVariable("HOMOLOGACAO", true);
}

void TDAMDFEReportData::frxReportGetValue(const std::string& name, Value& value) const {
    if (platform::EqualsNoCase(name, "CANCELADO"))
        value = DAMDFe.MDFeCancelada;
}

} // namespace emissor::printing
