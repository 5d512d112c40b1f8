// The data sets of a note's totals, billing and payments.
#include "core/code_table.h"
#include "core/dfe_util.h"
#include "core/nfe/nfe.h"
#include "printing/danfe/danfe_report_data.h"
#include "printing/documents/cells.h"

namespace emissor::printing {
namespace {

using namespace core;
using namespace core::DFeUtil;

constexpr CodeEntry<TIndicadorPagamento> kPaymentTerms[] = {{ipVista, "PAGAMENTO À VISTA"},
                                                            {ipPrazo, "PAGAMENTO A PRAZO"}};

constexpr CodeEntry<TFormaPagamento> kPaymentForms[] = {
    {fpDinheiro, "Dinheiro"},
    {fpCheque, "Cheque"},
    {fpCartaoCredito, "Cartão Crédito"},
    {fpCartaoDebito, "Cartão Débito"},
    {fpCreditoLoja, "Crédito Loja"},
    {fpValeAlimentacao, "Vale Alimentação"},
    {fpValeRefeicao, "Vale Refeição"},
    {fpValePresente, "Vale Presente"},
    {fpValeCombustivel, "Vale Combustível"},
    {fpOutro, "Outros"},
};

constexpr CodeEntry<TBandeiraCartao> kCardBrands[] = {{bcVisa, "Visa"},
                                                      {bcMasterCard, "MasterCard"},
                                                      {bcAmericanExpress, "AmericanExpress"},
                                                      {bcSorocred, "Sorocred"},
                                                      {bcOutros, "Outros"}};

double TaxPercentage(const TICMSTot& total, const DanfeOptions& options) {
    if (options.TributosPercentual() == ptPersonalizado)
        return options.TributosPercentualPersonalizado();
    const Currency base = options.TributosPercentual() == ptValorProdutos ? total.vProd : total.vNF;
    return base > 0 ? total.vTotTrib.ToDouble() * 100 / base.ToDouble() : 0;
}

} // namespace

void TDANFEReportData::FillCalculoImposto() {
    const TICMSTot& total = NFe->Total.ICMSTot;
    cdsCalculoImposto = OneRow({
        Number("VBC", total.vBC),
        Number("VICMS", total.vICMS),
        Number("VBCST", total.vBCST),
        Number("VST", total.vST),
        Number("VProd", total.vProd),
        Number("VFrete", total.vFrete),
        Number("VSeg", total.vSeg),
        Number("VDesc", total.vDesc),
        Number("VII", total.vII),
        Number("VIPI", total.vIPI),
        Number("VPIS", total.vPIS),
        Number("VCOFINS", total.vCOFINS),
        Number("VOutro", total.vOutro),
        Number("VNF", total.vNF),
        Number("VTotTrib", total.vTotTrib),
        Float("VTribPerc", TaxPercentage(total, *this)),
        Memo("VTribFonte", OnlyIf(IsNotBlank(TributosFonte), "(Fonte: " + TributosFonte + ")")),
        Number("vTroco", vTroco),
        Number("vTotPago", total.vNF + vTroco),
    });
}

void TDANFEReportData::FillISSQN() {
    const TISSQNtot& total = NFe->Total.ISSQNtot;
    cdsISSQN = OneRow({Number("vSERV", total.vServ), Number("vBC", total.vBC), Number("vISS", total.vISS)});
}

void TDANFEReportData::FillFatura() {
    const TFat& invoice = NFe->Cobr.Fat;
    const bool isBilled = IsNotBlank(invoice.nFat);
    const Cells row = {
        Text("Pagamento", 20, EnumToCode(NFe->Ide.indPag, kPaymentTerms)),
        Text("nFat", 60, OnlyIf(isBilled, invoice.nFat)),
        Number("vOrig", OnlyIf(isBilled, invoice.vOrig)),
        Number("vDesc", OnlyIf(isBilled, invoice.vDesc)),
        Number("vLiq", OnlyIf(isBilled, invoice.vLiq)),
    };
    cdsFatura = ExibeCampoFatura ? OneRow(row) : EmptyTable(row);
}

void TDANFEReportData::FillDuplicatas() {
    cdsDuplicatas = RowsOf(NFe->Cobr.Dup, [this](const TDupCollectionItem& instalment) -> Cells {
        return {
            Text("NDup", 60, instalment.nDup),
            Text("DVenc", 10, XmlDateToLocal(instalment.dVenc)),
            Number("VDup", instalment.vDup),
            Text("ChaveNFe", 50, NFe->infNFe.ID),
        };
    });
}

void TDANFEReportData::FillPagamento() {
    cdsPagamento = RowsOf(NFe->pag, [](const TpagCollectionItem& payment) -> Cells {
        return {
            Text("tPag", 50, EnumToCode(payment.tPag, kPaymentForms)),
            Number("vPag", payment.vPag),
            Text("CNPJ", 50, FormatCNPJ(payment.CNPJ)),
            Text("tBand", 50, EnumToCode(payment.tBand, kCardBrands)),
            Text("cAut", 20, payment.cAut),
        };
    });
}

} // namespace emissor::printing
