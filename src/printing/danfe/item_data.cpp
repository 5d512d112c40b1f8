// The data set of a note's items.
#include "core/dfe_util.h"
#include "core/nfe/nfe.h"
#include "platform/text.h"
#include "printing/danfe/danfe_report_data.h"
#include "printing/documents/cells.h"
#include "printing/documents/printed_text.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

using namespace core;
using namespace core::DFeUtil;

// The ICMS figures of one item as the page shows them. An unset member is handed on as no value,
// which is not the same as a 0.
struct IcmsColumns {
    std::optional<std::string> situation;
    std::optional<Currency> base, rate, value;
    std::optional<Currency> substitutionBase, substitutionValue;
};

IcmsColumns ColumnsOf(const TICMS& icms, TCRT regime) {
    // Both helpers leave the two substitution members unset, because the braces stop after the
    // fourth member.
    const auto taxed = [&](std::string code) { return IcmsColumns{std::move(code), icms.vBC, icms.pICMS, icms.vICMS}; };
    const auto untaxed = [](std::string code) { return IcmsColumns{std::move(code), 0, 0, 0}; };
    // Under the Simples Nacional regime only CSOSN counts and CST is never looked at. An empty
    // CSOSN leaves all the columns unset.
    if (regime == crtSimplesNacional)
        return icms.CSOSN == csosnVazio ? IcmsColumns() : taxed(CSOSNIcmsToCode(icms.CSOSN));

    switch (icms.CST) {
    // Only these two situations fill the substitution columns.
    case cst10:
    case cst70:
        return {CSTIcmsToCode(icms.CST), icms.vBC, icms.pICMS, icms.vICMS, icms.vBCST, icms.vICMSST};
    case cst00:
    case cst20:
    case cst51:
    case cst90:
        return taxed(CSTIcmsToCode(icms.CST));
    // The enum keeps the partition variants apart from cst10 and cst90, but the page shows the
    // plain two-digit code.
    case cstPart10:
        return taxed("10");
    case cstPart90:
        return taxed("90");
    case cst30:
    case cst40:
    case cst41:
    case cst50:
    case cst60:
        return untaxed(CSTIcmsToCode(icms.CST));
    case cstRep41:
        return untaxed("41");
    // An item without a situation shows a space as its code and zeros as its figures, whereas the
    // default branch leaves everything unset.
    case cstVazio:
        return untaxed(" ");
    default:
        return {};
    }
}

// The whole must not be zero, which both callers check. For example, 5 of 200 gives 2.5, shown as
// "2,50%".
std::string Percentage(double part, double whole) {
    return FormatDecimalComma(",0.00", part * 100 / whole) + "%";
}

std::string Discount(const TProd& product, bool asPercentage) {
    // The percentage is taken on unit price times quantity, not on vProd. With 3 units at 10.00
    // and a discount of 1.50, gross is 30 and the result is 5%. A zero gross or no discount falls
    // back to the amount, which also avoids a division by zero.
    const double gross = product.vUnCom * product.qCom.ToDouble();
    return asPercentage && product.vDesc > 0 && gross != 0 ? Percentage(product.vDesc.ToDouble(), gross)
                                                           : TwoDecimals(product.vDesc);
}

std::string ApproximateTaxes(Currency taxes, Currency printedTotal) {
    const std::string amount = "\rVal Aprox Tributos: R$ " + TwoDecimals(taxes);
    // Without a total there is nothing to take a percentage of, so only the amount is shown.
    // Otherwise taxes of 18 on a total of 120 add 15% in brackets.
    if (printedTotal == 0)
        return amount;
    return fmt::format("{} ({})", amount, Percentage(taxes.ToDouble(), printedTotal.ToDouble()));
}

std::string VehicleDetails(const TveicProd& vehicle) {
    // The chassis number decides whether the item is a vehicle; when it is blank the other vehicle
    // fields are ignored.
    if (IsBlank(vehicle.chassi))
        return {};
    return fmt::format(" CHASSI: {}\r\n COMBUSTÍVEL: {}\r\n COR: {}\r\n FAB./MOD.: {}/{}\r\n Nº DO MOTOR: {}\r\n",
                       vehicle.chassi, vehicle.tpComb, vehicle.xCor, vehicle.anoFab, vehicle.anoMod, vehicle.nMotor);
}

std::string MedicineDetails(const TmedCollection& batches) {
    std::string lines;
    // Each batch adds its own block, and the PMC line is left empty unless a price above zero is
    // given.
    for (const TmedCollectionItem& batch : batches)
        lines += fmt::format("-LOTE: {}\r\n QTDADE: {}\r\n FABR.: {}\r\n VAL.: {}\r\n{}\r\n", batch.nLote,
                             TwoDecimals(batch.qLote), XmlDateToLocal(batch.dFab), XmlDateToLocal(batch.dVal),
                             batch.vPMC > 0 ? " PMC: " + TwoDecimals(batch.vPMC) : "");
    return lines;
}

std::string AdditionalText(const TDetCollectionItem& item, Currency taxes, Currency printedTotal, bool withDetails) {
    std::string text = item.infAdProd;
    // The tax text opens with its own line break, so it needs no separator from infAdProd.
    if (taxes != 0)
        text += ApproximateTaxes(taxes, printedTotal);
    // A semicolon parts the details from what stands before them, and is left out when nothing
    // does.
    if (withDetails)
        for (const std::string& details : {VehicleDetails(item.Prod.veicProd), MedicineDetails(item.Prod.med)})
            if (!details.empty())
                text += (IsBlank(text) ? "" : ";") + details;
    // The leading break puts the text below the product name. Blank text yields an empty string,
    // so no bare line appears.
    return IsBlank(text) ? "" : "\r" + TrimmedLines(text);
}

Cells ItemRow(const TDetCollectionItem& item, const TDANFEReportData& data) {
    const TProd& product = item.Prod;
    const TImposto& tax = item.Imposto;
    const IcmsColumns icms = ColumnsOf(tax.ICMS, data.NFe->Emit.CRT);
    // Only these four IPI situations print their value and rate; any other prints 0 in both
    // columns.
    const bool hasIpi = tax.IPI.CST == ipi00 || tax.IPI.CST == ipi49 || tax.IPI.CST == ipi50 || tax.IPI.CST == ipi99;
    // Picks unit, quantity and unit price together, so that the three generic columns always
    // belong to the same measure.
    const bool commercial = data.ImprimirUnQtVlComercial;
    // The same total is the base of the tax percentage. With vProd 100, vDesc 10 and taxes of 18,
    // the net option prints 90 and 20%, the gross one 100 and 18%.
    const Currency total = data.DANFE.ImprimirTotalLiquido ? product.vProd - product.vDesc : product.vProd;
    // A zero here both empties the VTotTrib column and keeps the tax text out of AdditionalText.
    const Currency taxes = data.ExibirTotalTributosItem ? tax.vTotTrib : 0;
    const std::string name = platform::ReplaceAll(product.xProd, ";", "\r");
    const std::string additional = AdditionalText(item, taxes, total, data.DANFE.ImprimirDetalhamentoEspecifico);
    return {
        Text("CProd", 60, product.cProd),
        Text("cEAN", 60, product.cEAN),
        Text("XProd", 120, name),
        Memo("infAdProd", additional),
        Text("NCM", 8, product.NCM),
        Text("EXTIPI", 8, product.EXTIPI),
        Text("genero", 8, ""),
        Text("CFOP", 4, product.CFOP),
        Text("UCom", 6, product.uCom),
        Number("QCom", product.qCom),
        Float("VUnCom", product.vUnCom),
        Number("VProd", total),
        Text("cEANTrib", 60, product.cEANTrib),
        Text("UTrib", 6, product.uTrib),
        Number("QTrib", product.qTrib),
        Float("VUnTrib", product.vUnTrib),
        Number("vFrete", product.vFrete),
        Number("VOutro", product.vOutro),
        Number("vSeg", product.vSeg),
        Memo("vDesc", Discount(product, data.DANFE.ImprimirDescPorc)),
        Text("ORIGEM", 1, OrigemMercadoriaToCode(tax.ICMS.orig)),
        Text("CST", 3, icms.situation),
        Number("VBC", icms.base),
        Number("PICMS", icms.rate),
        Number("VICMS", icms.value),
        Number("VIPI", hasIpi ? tax.IPI.vIPI : 0),
        Number("PIPI", hasIpi ? tax.IPI.pIPI : 0),
        Memo("DescricaoProduto", platform::Trim(name) + (IsBlank(additional) ? "" : "\r" + platform::Trim(additional))),
        Number("VTotTrib", taxes),
        Text("ChaveNFe", 50, data.NFe->infNFe.ID),
        Number("vISSQN", tax.ISSQN.vISSQN),
        Number("vBcISSQN", tax.ISSQN.vBC),
        Text("Unidade", 6, commercial ? product.uCom : product.uTrib),
        Number("Quantidade", commercial ? product.qCom : product.qTrib),
        Float("ValorUnitario", commercial ? product.vUnCom : product.vUnTrib),
        Number("vBcST", icms.substitutionBase),
        Number("vICMSST", icms.substitutionValue),
        // A medicine's batches reach the page through infAdProd.
        Text("nLote", 20, std::nullopt),
        Number("qLote", std::nullopt),
        Moment("dFab", std::nullopt),
        Moment("dVal", std::nullopt),
    };
}

} // namespace

void TDANFEReportData::FillDadosProdutos() {
    // Lets this method be called on its own with Parametros ready as well; FillDatasets fills that
    // set again afterwards.
    if (!cdsParametros.IsOpen())
        FillParametros();
    cdsDadosProdutos = RowsOf(NFe->Det, [this](const TDetCollectionItem& item) { return ItemRow(item, *this); });
    // A summary receipt lists no items. Other models keep theirs whatever Detalhado says.
    if (NFe->Ide.modelo == kNFCeModel && !Detalhado)
        cdsDadosProdutos.Clear();
}

} // namespace emissor::printing
