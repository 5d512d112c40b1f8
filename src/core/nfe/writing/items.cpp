/*
 * Writes one det group per item of the note: product data, taxes, returned IPI and the item's free
 * text. WriteDet drives the loop, and WriteProd lays out the product in a fixed order, handing
 * imports, exports and special goods to their own writers. The note is not const because the tax
 * writer may fill in fields of the item. After a nested group, ReturnTo has to point the TXT
 * output back at the enclosing line before more plain fields follow.
 */
#include "core/nfe/writing/groups.h"

#include "core/dfe_util.h"
#include "core/digits.h"

#include <fmt/format.h>

namespace emissor::core::writing {
namespace {

void WriteNVE(Output& out, const TNVECollection& codes) {
    constexpr std::string_view kDescription = "Nomenclatura de Valor Aduaneiro e Estatística";
    if (!out.NewIn310("I05a", "NVE", !codes.empty(), kDescription))
        return;
    for (const auto& code : codes) {
        // NVE repeats as a bare field with no group tag around it, so each code has to start its
        // own TXT group by hand.
        out.gerador.EnterTxtGroup("I05a");
        out.Text("I05a", "NVE", 6, 6, kOptional, code.NVE, kDescription);
    }
    // Without this, EXTIPI and the fields after it would stay on the NVE line of the TXT output.
    out.ReturnTo("I01");
    out.Limit("I05a", "NVE", codes.Count(), 8, "Numero do item");
}

void WriteQuantitiesAndPrices(Output& out, const TProd& prod) {
    // Only the two unit prices change precision, to ten places from 2.00 on and four before.
    // Quantities keep four in every layout.
    const TXmlFieldKind price = out.from200 ? fkDec10 : fkDec4;
    out.Text("I09", "uCom", 1, 6, kRequired, prod.uCom, "Unidade Comercial");
    out.Field(fkDec4, "I10", "qCom", 0, 15, kRequired, prod.qCom, "Quantidade Comercial");
    out.Field(price, "I10a", "vUnCom", 0, 21, kRequired, prod.vUnCom, "Valor Unitário de Comercialização");
    out.Amount("I11", "vProd", kRequired, prod.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    out.Text("I12", "cEANTrib", 0, 14, kRequired, prod.cEANTrib, "Código de Barra do Item Tributação");
    out.Text("I13", "uTrib", 1, 6, kRequired, prod.uTrib, "Unidade Tributável");
    out.Field(fkDec4, "I14", "qTrib", 0, 15, kRequired, prod.qTrib, "Quantidade Tributável");
    out.Field(price, "I14a", "vUnTrib", 0, 21, kRequired, prod.vUnTrib, "Valor unitário de Tributação");
    out.Amount("I15", "vFrete", kOptional, prod.vFrete, "Valor Total do Frete");
    out.Amount("I16", "vSeg", kOptional, prod.vSeg, "Valor Total do Seguro");
    out.Amount("I17", "vDesc", kOptional, prod.vDesc, "Valor do desconto");
    out.Amount("I17a", "vOutro", kOptional, prod.vOutro, "Outras Despesas Acessórias");
    if (out.from200)
        out.Text("I17b", "indTot", 1, 1, kRequired, IndicadorTotalToCode(prod.IndTot),
                 "Indicador de soma no total da NFe");
}

void WriteProd(Output& out, const TProd& prod) {
    out.Open("prod", "I01");
    out.Text("I02", "cProd", 1, 60, kRequired, prod.cProd, "Código do produto ou serviço");
    out.Text("I03", "cEAN", 0, 14, kRequired, prod.cEAN, "Código de Barra do Item");
    out.Text("I04", "xProd", 1, 120, kRequired, prod.xProd, "Descrição do Produto ou Serviço");
    out.Text("I05", "NCM", 2, 8, out.from200 ? kRequired : kOptional, prod.NCM, "Código NCM");
    WriteNVE(out, prod.NVE);
    out.Text("I06", "EXTIPI", 2, 3, kOptional, prod.EXTIPI, "EX_TIPI");
    // Punctuation is dropped before the length is checked, so "5.102" is written as 5102.
    out.Field(fkDigits, "I08", "CFOP", 4, 4, kRequired, KeepDigits(prod.CFOP), "CFOP");
    WriteQuantitiesAndPrices(out, prod);
    WriteDI(out, prod.DI);
    WriteDetExport(out, prod.detExport);
    out.ReturnTo("I01");
    out.Text("I30", "xPed", 1, 15, kOptional, prod.xPed, "Pedido");
    out.Integer("I31", "nItemPed", 1, 6, kOptional, prod.nItemPed, "Item do Pedido de Compra da DI – adição");
    out.Text("I70", "nFCI", 36, 36, kOptional, prod.nFCI, "Número de Controle da FCI");
    // No product type is tested here. These four write nothing when the chassis is blank, the
    // batch or weapon list is empty, or the ANP code is not positive.
    WriteVeicProd(out, prod.veicProd);
    WriteMed(out, prod.med);
    WriteArma(out, prod.arma);
    WriteComb(out, prod.comb);
    // LB exists only for the TXT output; no XML tag is opened for it.
    out.gerador.EnterTxtGroup("LB");
    if (out.NewIn310("L109", "nRECOPI", IsFilled(prod.nRECOPI), "Número do RECOPI"))
        out.Text("L109", "nRECOPI", 20, 20, kOptional, prod.nRECOPI, "Número do RECOPI")
            .Expect(DFeUtil::IsValidRecopiNumber(prod.nRECOPI));
    out.Close("prod");
}

} // namespace

void WriteDet(Output& out, TNFe& nfe) {
    for (auto& item : nfe.Det) {
        // The attribute travels inside the opening tag, while Close takes the bare name: det
        // nItem="1" is closed by det.
        out.Open(fmt::format(R"(det nItem="{}")", item.Prod.nItem), "H01");
        WriteProd(out, item.Prod);
        WriteImposto(out, nfe, item);
        WriteImpostoDevol(out, item);
        out.ReturnTo("H01");
        out.Text("V01", "infAdProd", 1, 500, kOptional, item.infAdProd, "Informações adicionais do Produto");
        out.Close("det");
    }
    // The count is checked after the loop, so items beyond 990 are written too and bring a single
    // alert.
    out.Limit("H02", "nItem", nfe.Det.Count(), 990, "Numero do item");
}

} // namespace emissor::core::writing
