/*
 * Writes the totals, billing and payment groups of an NF-e into the Output that the caller passes
 * in. WriteTotal, WriteCobr and WritePag are the entry points, and the helpers in the unnamed
 * namespace write the groups nested in total and cobr. Fields go out in the order of the calls,
 * which has to follow the sequence of the layout, and every Open needs its Close with the same
 * tag. Optional groups are tested before Open, so that no empty element is left behind. What
 * belongs only to the newer layout hangs on out.from310.
 */
#include "core/nfe/writing/groups.h"

#include <algorithm>

namespace emissor::core::writing {
namespace {

// Has no test of its own: a note whose totals are all zero still gets this group, with every
// amount but vTotTrib marked as required.
void WriteICMSTot(Output& out, const TICMSTot& total) {
    out.Open("ICMSTot", "W02");
    out.Amount("W03", "vBC", kRequired, total.vBC, "Valor da BC do ICMS");
    out.Amount("W04", "vICMS", kRequired, total.vICMS, "Valor do ICMS");
    // The schema is a fixed sequence, so this field has to stay between vICMS and vBCST and must
    // be absent from layouts that do not know it.
    if (out.from310)
        out.Amount("W04a", "vICMSDeson", kRequired, total.vICMSDeson, "Valor do ICMS Desoneração");
    out.Amount("W05", "vBCST", kRequired, total.vBCST, "Valor da BC do ICMS ST");
    out.Amount("W06", "vST", kRequired, total.vST, "Valor TOTAL Icms substituição Tributária");
    out.Amount("W07", "vProd", kRequired, total.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    out.Amount("W08", "vFrete", kRequired, total.vFrete, "Valor Total do Frete");
    out.Amount("W09", "vSeg", kRequired, total.vSeg, "Valor Total do Seguro");
    out.Amount("W10", "vDesc", kRequired, total.vDesc, "Valor do desconto");
    out.Amount("W11", "vII", kRequired, total.vII, "Valor do Imposto de Importação");
    out.Amount("W12", "vIPI", kRequired, total.vIPI, "Valor do Imposto sobre Produtos Industrializados");
    out.Amount("W13", "vPIS", kRequired, total.vPIS, "Valor do PIS");
    out.Amount("W14", "vCOFINS", kRequired, total.vCOFINS, "Valor do COFINS");
    out.Amount("W15", "vOutro", kRequired, total.vOutro, "Outras Despesas Acessórias");
    out.Amount("W16", "vNF", kRequired, total.vNF, "Valor Total da NF-e");
    out.Amount("W16a", "vTotTrib", kOptional, total.vTotTrib, "Valor Aproximado Total de Tributos");
    out.Close("ICMSTot");
}

void WriteISSQNtot(Output& out, const TISSQNtot& total) {
    // The largest of the five decides for all: 0, 0, 12.50, 0, 0 gives 12.50 and the group is
    // written, while zeros and negative values alone leave it out. The initializer list needs one
    // common type, so an amount of another type would not compile here.
    if (std::max({total.vServ, total.vBC, total.vISS, total.vPIS, total.vCOFINS}) <= 0)
        return;
    out.Open("ISSQNtot", "W17");
    // The amounts are optional, unlike those of ICMSTot, because a single positive one opens the
    // group and the others may well be zero.
    out.Amount("W18", "vServ", kOptional, total.vServ, kServicesDescription);
    out.Amount("W19", "vBC", kOptional, total.vBC, "Valor da BC do ICMS");
    out.Amount("W20", "vISS", kOptional, total.vISS, "Valor do Imposto sobre Serviço");
    out.Amount("W21", "vPIS", kOptional, total.vPIS, "Valor do PIS");
    out.Amount("W22", "vCOFINS", kOptional, total.vCOFINS, "Valor do COFINS");
    if (out.from310) {
        // Required among optional amounts: once the group is open in the newer layout the date is
        // expected, even if vPIS is the only amount filled.
        out.Date("W22a", "dCompet", kRequired, total.dCompet, "Data da Prestação do Serviço");
        out.Amount("W22b", "vDeducao", kOptional, total.vDeducao, "Valor da Dedução");
        out.Amount("W22c", "vOutro", kOptional, total.vOutro, "Valor Outras Deduções");
        out.Amount("W22d", "vDescIncond", kOptional, total.vDescIncond, "Valor Desconto Incondicionado");
        out.Amount("W22e", "vDescCond", kOptional, total.vDescCond, "Valor Desconto Condicionado");
        out.Amount("W22f", "vISSRet", kOptional, total.vISSRet, "Valor Retenção ISS");
        out.Text("W22g", "cRegTrib", 1, 1, kOptional, RegTribISSQNToCode(total.cRegTrib),
                 "Código do Regime Especial de Tributação");
    }
    out.Close("ISSQNtot");
}

void WriteRetTrib(Output& out, const TretTrib& held) {
    // Bases count as much as withheld amounts: a vBCIRRF of 1000.00 with a vIRRF of 0 still opens
    // the group.
    if (std::max({held.vRetPIS, held.vRetCOFINS, held.vRetCSLL, held.vBCIRRF, held.vIRRF, held.vBCRetPrev,
                  held.vRetPrev}) <= 0)
        return;
    out.Open("retTrib", "W23");
    out.Amount("W24", "vRetPIS", kOptional, held.vRetPIS, "Valor Retido do PIS");
    out.Amount("W25", "vRetCOFINS", kOptional, held.vRetCOFINS, "Valor Retido do COFINS");
    out.Amount("W26", "vRetCSLL", kOptional, held.vRetCSLL,
               "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
    out.Amount("W27", "vBCIRRF", kOptional, held.vBCIRRF, "Base de Cálculo do IRRF");
    out.Amount("W28", "vIRRF", kOptional, held.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
    out.Amount("W29", "vBCRetPrev", kOptional, held.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
    out.Amount("W30", "vRetPrev", kOptional, held.vRetPrev, "Valor da Retenção da Previdência Social");
    out.Close("retTrib");
}

// Shared by WriteFat and WriteCobr so that both agree on when there is an invoice. One filled part
// is enough: nFat "123" with three zero amounts counts, while a negative amount alone does not.
bool HasInvoice(const TFat& fat) {
    return IsFilled(fat.nFat) || fat.vOrig > 0 || fat.vDesc > 0 || fat.vLiq > 0;
}

void WriteFat(Output& out, const TFat& fat) {
    // Tested here again because WriteCobr also opens cobr for instalments without an invoice, and
    // then fat must stay out.
    if (!HasInvoice(fat))
        return;
    out.Open("fat", "Y02");
    out.Text("Y03", "nFat", 1, 60, kOptional, fat.nFat, "Número da fatura");
    out.Amount("Y04", "vOrig", kOptional, fat.vOrig, "Valor Original da Fatura");
    out.Amount("Y05", "vDesc", kOptional, fat.vDesc, "Valor do desconto");
    out.Amount("Y06", "vLiq", kOptional, fat.vLiq, "Valor Líquido da Fatura");
    out.Close("fat");
}

void WriteDup(Output& out, const TDupCollection& instalments) {
    for (const auto& dup : instalments) {
        out.Open("dup", "Y07");
        out.Text("Y08", "nDup", 1, 60, kOptional, dup.nDup, "Número da duplicata");
        out.Date("Y09", "dVenc", kOptional, dup.dVenc, "Data de vencimento");
        out.Amount("Y10", "vDup", kRequired, dup.vDup, "Valor da duplicata");
        out.Close("dup");
    }
    // Called after the loop, so the limit does not cut the list: of 121 instalments all are
    // written, and only then is 121 held against 120.
    out.Limit("Y07", "dup", instalments.Count(), 120, "Numero do item");
}

} // namespace

// total and ICMSTot are written for every note; the other two groups decide for themselves whether
// they appear.
void WriteTotal(Output& out, const TTotal& total) {
    out.Open("total", "W01");
    WriteICMSTot(out, total.ICMSTot);
    WriteISSQNtot(out, total.ISSQNtot);
    WriteRetTrib(out, total.retTrib);
    out.Close("total");
}

void WriteCobr(Output& out, const TCobr& cobr) {
    // An invoice alone or instalments alone are enough. The test has to come before Open, since
    // with neither of them both calls below would write nothing and leave cobr empty.
    if (!HasInvoice(cobr.Fat) && cobr.Dup.empty())
        return;
    out.Open("cobr", "Y01");
    WriteFat(out, cobr.Fat);
    WriteDup(out, cobr.Dup);
    out.Close("cobr");
}

void WritePag(Output& out, const TpagCollection& payments) {
    for (const auto& payment : payments) {
        out.Open("pag", "YA01");
        out.Text("YA02", "tPag", 2, 2, kRequired, FormaPagamentoToCode(payment.tPag), "Forma de Pagamento");
        out.Amount("YA03", "vPag", kRequired, payment.vPag, "Valor do Pagamento");
        // The CNPJ alone decides on the card group: without it tBand and cAut are not written even
        // if they are set, and with it all three are required.
        if (!payment.CNPJ.empty()) {
            out.Open("card", "YA04");
            out.ReturnTo("YA01");
            out.Text("YA05", "CNPJ", 14, 14, kRequired, payment.CNPJ, "CNPJ(MF)");
            out.Text("YA06", "tBand", 2, 2, kRequired, BandeiraCartaoToCode(payment.tBand),
                     "Bandeira da Operadora de Cartão");
            out.Text("YA07", "cAut", 1, 20, kRequired, payment.cAut, "Número da Autorização");
            out.Close("card");
        }
        out.Close("pag");
    }
    out.Limit("YA01", "pag", payments.Count(), 100, "");
}

} // namespace emissor::core::writing
