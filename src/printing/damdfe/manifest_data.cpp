// The data sets that say which manifest this is, who issued it, what it carries and how it travels.
#include "core/dfe_util.h"
#include "mdfe/mdfe.h"
#include "mdfe/mdfe_util.h"
#include "platform/text.h"
#include "printing/damdfe/damdfe_report_data.h"
#include "printing/documents/cells.h"
#include "printing/documents/printed_text.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

using namespace core::DFeUtil;
using mdfe::MDFeUtil::FormatAccessKey;

/// A layout code of one digit, such as that of the environment, as the integer the templates compare with.
int CodeNumber(const std::string& code) {
    return static_cast<int>(platform::ParseInteger(code).value_or(0));
}

std::string Protocol(const mdfe::TMDFe& manifest, const mdfe::TDAMDFEPrinter& printer) {
    const core::TProcDFe& protocol = manifest.procMDFe;
    // The printer's text outlives the manifest that it was set for, so a manifest's own protocol always comes first.
    if (IsNotBlank(protocol.nProt))
        return protocol.nProt + "   " + XmlDateTimeToLocal(protocol.dhRecbto);
    if (IsNotBlank(printer.ProtocoloMDFe))
        return printer.ProtocoloMDFe;
    if (manifest.Ide.tpEmis != core::teNormal)
        return "Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (" +
               XmlDateTimeToLocal(manifest.Ide.dhEmi) + ")";
    return "MDFe sem Autorização de Uso da SEFAZ";
}

/// The cities of the DAMDFE lose their apostrophes too.
std::string CityName(std::string_view name) {
    return platform::ReplaceAll(PlainUpperText(name), "'", "");
}

/// A row of Documentos. A document's units of transport and of cargo go into its own row, and each further one into
/// a row of its own.
struct DocumentRow {
    std::optional<std::string> kind, key, transport, cargo;

    Cells ToCells() const {
        return {Text("Tipo", 5, kind), Text("Chave", 70, key), Text("idUnidTransp", 70, transport),
                Text("idUnidCarga", 70, cargo)};
    }
};

void AddDocument(std::vector<DocumentRow>& rows, std::string kind, std::string key,
                 const mdfe::TinfUnidTranspCollection& units) {
    rows.push_back({std::move(kind), std::move(key)});
    for (bool first = true; const mdfe::TinfUnidTranspCollectionItem& unit : units) {
        if (!std::exchange(first, false))
            rows.emplace_back();
        rows.back().transport = unit.idUnidTransp;
        for (bool firstCargo = true; const mdfe::TinfUnidCargaCollectionItem& cargo : unit.infUnidCarga) {
            if (!std::exchange(firstCargo, false))
                rows.emplace_back();
            rows.back().cargo = cargo.idUnidCarga;
        }
    }
}

/// A paper document, by its issuer's CNPJ, its series and its number.
std::string PaperDocument(std::string_view issuer, int series, const std::string& number) {
    return fmt::format("{}        {}-{}", FormatCNPJOrCPF(issuer), series, number);
}

std::vector<DocumentRow> DocumentRows(const mdfe::TMDFe& manifest) {
    std::vector<DocumentRow> rows;
    for (const mdfe::TinfMunDescargaCollectionItem& place : manifest.infDoc.infMunDescarga) {
        for (const auto& document : place.infCTe)
            AddDocument(rows, "CTe", FormatAccessKey(document.chCTe, true), document.infUnidTransp);
        for (const auto& document : place.infCT)
            AddDocument(rows, "CT", PaperDocument(manifest.emit.CNPJ, document.serie, document.nCT),
                        document.infUnidTransp);
        for (const auto& document : place.infNFe)
            AddDocument(rows, "NFe", FormatAccessKey(document.chNFe, true), document.infUnidTransp);
        // A paper note is named by its own issuer, who need not be the carrier.
        for (const auto& document : place.infNF)
            AddDocument(rows, "NF", PaperDocument(document.CNPJ, document.serie, std::to_string(document.nNF)),
                        document.infUnidTransp);
        for (const auto& document : place.infMDFeTransp)
            AddDocument(rows, "MDF-e", FormatAccessKey(document.chMDFe, true), document.infUnidTransp);
    }
    return rows;
}

/// Each line of a list ends with a line break.
void AddLine(std::string& list, std::string_view line) {
    list.append(line).append("\r\n");
}

Cells RoadCells(const mdfe::Trodo& road) {
    std::string plates, owners, names, drivers, suppliers, payers, purchases;
    const mdfe::TveicTracao& tractor = road.veicTracao;
    if (!tractor.placa.empty()) {
        plates = tractor.placa;
        owners = tractor.prop.RNTRC;
        for (const mdfe::TcondutorCollectionItem& driver : tractor.condutor) {
            AddLine(drivers, FormatCPF(driver.CPF));
            AddLine(names, driver.xNome);
        }
    }
    for (const mdfe::TveicReboqueCollectionItem& trailer : road.veicReboque) {
        plates += "\r\n" + trailer.placa;
        owners += "\r\n" + trailer.prop.RNTRC;
    }
    for (const mdfe::TdispCollectionItem& voucher : road.valePed.disp) {
        AddLine(suppliers, FormatCNPJ(voucher.CNPJForn));
        AddLine(payers, FormatCNPJ(voucher.CNPJPg));
        AddLine(purchases, voucher.nCompra);
    }
    return {
        Text("RNTRC", 8, road.RNTRC), Text("CIOT", 12, road.CIOT), Memo("CNPJForn", suppliers),
        Memo("CNPJPg", payers),       Memo("nCompra", purchases),  Memo("placa", plates),
        Memo("RNTRCProp", owners),    Memo("xNome", names),        Memo("CPF", drivers),
    };
}

Cells AirCells(const mdfe::Taereo& air) {
    // The marks of an aircraft hold letters.
    return {Text("nac", 4, air.nac),         Text("matr", 6, air.matr),       Text("nVoo", 9, air.nVoo),
            Text("cAerEmb", 4, air.cAerEmb), Text("cAerDes", 4, air.cAerDes), Moment("dVoo", air.dVoo)};
}

Cells WaterCells(const mdfe::Taquav& water) {
    return {Text("CNPJAgeNav", 18, FormatCNPJ(water.CNPJAgeNav)),
            Text("tpEmb", 2, water.tpEmb),
            Text("cEmbar", 10, water.cEmbar),
            Text("nViagem", 10, water.nViagem),
            Text("cPrtEmb", 5, water.cPrtEmb),
            Text("cPrtDest", 5, water.cPrtDest)};
}

Cells RailCells(const mdfe::Tferrov& rail) {
    return {Text("xPref", 10, rail.xPref), Moment("dhTrem", rail.dhTrem), Text("xOri", 3, rail.xOri),
            Text("xDest", 3, rail.xDest), Integer("qVag", rail.qVag)};
}

Cells WagonCells(const mdfe::TvagCollectionItem& wagon) {
    return {Text("serie", 3, wagon.serie), Integer("nVag", wagon.nVag), Integer("nSeq", wagon.nSeq),
            Float("TU", wagon.TU)};
}

/// With the fields of the modal, and a row only when it is the manifest's.
platform::DataSet ModalTable(const Cells& row, bool isTheModal) {
    return isTheModal ? OneRow(row) : EmptyTable(row);
}

} // namespace

void TDAMDFEReportData::FillIdentificacao() {
    const mdfe::Tide& ide = MDFe->Ide;
    const mdfe::Ttot& total = MDFe->tot;
    cdsIdentificacao = OneRow({
        Text("Id", 44, DigitsOnly(MDFe->infMDFe.Id)),
        Text("Chave", 60, FormatAccessKey(MDFe->infMDFe.Id, false)),
        Text("Protocolo", 120, Protocol(*MDFe, DAMDFe)),
        Integer("tpAmb", CodeNumber(core::TipoAmbienteToCode(ide.tpAmb))),
        Integer("tpEmit", CodeNumber(mdfe::MDFeTpEmitenteToCode(ide.tpEmit))),
        Text("Modelo", 5, ide.modelo),
        Text("serie", 3, PadIntZeros(ide.serie, 3)),
        Integer("nMDF", ide.nMDF),
        Integer("modal", CodeNumber(mdfe::MDFeModalToCode(ide.modal))),
        Moment("dhEmi", ide.dhEmi),
        Integer("tpEmis", CodeNumber(core::TipoEmissaoToCode(ide.tpEmis))),
        Text("UFIni", 2, ide.UFIni),
        Text("UFFim", 2, ide.UFFim),
        Memo("OBS", TrimmedLines(MDFe->infAdic.infCpl)),
        Integer("qCTe", total.qCTe),
        Integer("qCT", total.qCT),
        Integer("qNFe", total.qNFe),
        Integer("qNF", total.qNF),
        Integer("qMDFe", total.qMDFe),
        Float("qCarga", total.cUnid == core::uTON ? total.qCarga * 1000 : total.qCarga),
    });
}

void TDAMDFEReportData::FillMunCarrega() {
    cdsMunCarrega = RowsOf(MDFe->Ide.infMunCarrega, [](const mdfe::TinfMunCarregaCollectionItem& place) -> Cells {
        return {Text("xMunCarrega", 60, place.xMunCarrega)};
    });
}

void TDAMDFEReportData::FillPercurso() {
    cdsPercurso = RowsOf(MDFe->Ide.infPercurso, [](const mdfe::TinfPercursoCollectionItem& state) -> Cells {
        return {Text("UFPer", 2, state.UFPer)};
    });
}

void TDAMDFEReportData::FillEmitente() {
    const mdfe::Temit& issuer = MDFe->emit;
    const mdfe::TenderEmit& address = issuer.enderEmit;
    cdsEmitente = OneRow({
        Text("CNPJ", 18, FormatCNPJ(issuer.CNPJ)),
        // As the manifest gives it: a registration cut short would name another taxpayer.
        Memo("IE", issuer.IE),
        Text("xNome", 60, issuer.xNome),
        Text("xFant", 60, issuer.xFant),
        Text("xLgr", 60, address.xLgr),
        Text("Nro", 60, address.nro),
        Text("xCpl", 60, address.xCpl),
        Text("xBairro", 60, address.xBairro),
        Text("CMun", 7, std::to_string(address.cMun)),
        Text("xMun", 60, CityName(address.xMun)),
        Text("UF", 2, address.UF),
        Text("CEP", 9, MaskedCEP(address.CEP)),
        Text("Fone", 15, FormatPhone(address.fone)),
        Text("email", 60, address.email),
        Text("site", 60, DAMDFe.Site),
    });
}

void TDAMDFEReportData::FillDocumentos() {
    CDSDocumentos = RowsOf(DocumentRows(*MDFe), [](const DocumentRow& row) { return row.ToCells(); });
}

void TDAMDFEReportData::FillModais() {
    const mdfe::TMDFeModal modal = MDFe->Ide.modal;
    cdsModalRodo = ModalTable(RoadCells(MDFe->rodo), modal == mdfe::moRodoviario);
    CDSModalAereo = ModalTable(AirCells(MDFe->aereo), modal == mdfe::moAereo);
    CDSModalAqua = ModalTable(WaterCells(MDFe->aquav), modal == mdfe::moAquaviario);
    CDSModalFerrov = ModalTable(RailCells(MDFe->ferrov), modal == mdfe::moFerroviario);
    CDSModalFerrovVagoes = RowsOf(modal == mdfe::moFerroviario ? MDFe->ferrov.vag : mdfe::TvagCollection(), WagonCells);
}

} // namespace emissor::printing
