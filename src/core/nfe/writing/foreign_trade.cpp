/*
 * Writes the import declarations of an item with their additions, and the details of its exports.
 * WriteDI and WriteDetExport loop over their lists, open one element per entry and hand the nested
 * parts to local helpers, with WriteDrawback shared by both. What goes out depends on the layout
 * flags in Output, and document numbers are checked against its current date. The size of a list
 * is checked after its entries are written.
 */
#include "core/nfe/writing/groups.h"

#include "core/dfe_util.h"
#include "core/states.h"

namespace emissor::core::writing {
namespace {

// The caller gives the identifier because the same tag has two homes, I29a in an addition and I51
// in an export detail. The number is checked only when NewIn310 lets the field through.
void WriteDrawback(Output& out, std::string_view id, const std::string& number) {
    if (out.NewIn310(id, "nDraw", IsFilled(number), "Número do Drawback"))
        out.Text(id, "nDraw", 9, 11, kOptional, number, "Número do Drawback")
            .Expect(DFeUtil::IsValidDrawback(number, out.today));
}

void WriteAdi(Output& out, const TAdiCollection& additions) {
    for (const auto& adi : additions) {
        out.Open("adi", "I25");
        out.Integer("I26", "nAdicao", 1, 3, kRequired, adi.nAdicao, "Numero da Adição");
        out.Integer("I27", "nSeqAdic", 1, 3, kRequired, adi.nSeqAdi, "Numero seqüencial do item dentro da adição");
        out.Text("I28", "cFabricante", 1, 60, kRequired, adi.cFabricante, "Fabricante");
        out.Amount("I29", "vDescDI", kOptional, adi.vDescDI, "Valor do desconto do item da DI – adição");
        WriteDrawback(out, "I29a", adi.nDraw);
        out.Close("adi");
    }
    out.Limit("I25", "adi", additions.Count(), 100, "Numero do item");
}

/// How the goods came and on whose behalf, which only layout 3.10 tells.
void WriteImportRoute(Output& out, const TDICollectionItem& di) {
    constexpr std::string_view kRoute = "Via de Transporte Internacional";
    if (!out.from310) {
        // The two codes always hold some value, so their first ones count as not filled.
        const bool filled = di.tpViaTransp != tvMaritima || di.vAFRMM != 0 || di.tpIntermedio != tiContaPropria ||
                            IsFilled(di.CNPJ) || IsFilled(di.UFTerceiro);
        // Before layout 3.10 none of these fields is written. Layout 3.00 reports the loss once,
        // under the identifier of the first field, and older layouts leave them out without a
        // word.
        if (out.from300 && filled)
            out.LeftOut("I23a", "tpViaTransp", kRoute);
        return;
    }
    out.Text("I23a", "tpViaTransp", 2, 2, kRequired, TipoViaTranspToCode(di.tpViaTransp), kRoute);
    // Transport by sea makes this amount required; for the other routes it is optional.
    out.Amount("I23b", "vAFRMM", di.tpViaTransp == tvMaritima ? kRequired : kOptional, di.vAFRMM, "Valor da AFRMM");
    out.Text("I23c", "tpIntermedio", 1, 1, kRequired, TipoIntermedioToCode(di.tpIntermedio), "Forma de Importação");
    out.Text("I23d", "CNPJ", 14, 14, kOptional, di.CNPJ, "CNPJ(MF)");
    // The field is optional, so an empty state passes and a filled one must be a known
    // abbreviation.
    out.Text("I23e", "UFTerceiro", 2, 2, kOptional, di.UFTerceiro, "Sigla da UF")
        .Expect(di.UFTerceiro.empty() || IsValidUFSigla(di.UFTerceiro));
}

} // namespace

void WriteDI(Output& out, const TDICollection& declarations) {
    for (const auto& di : declarations) {
        out.Open("DI", "I18");
        // The check takes the current date as well as the number, so its result can depend on the
        // day of writing.
        out.Text("I19", "nDI", 1, 12, kRequired, di.nDi, "Numero do Documento de Importação DI/DSI/DA")
            .Expect(DFeUtil::IsValidImportDocNumber(di.nDi, out.today));
        out.Date("I20", "dDI", kRequired, di.dDi, "Data de registro da DI/DSI/DA");
        out.Text("I21", "xLocDesemb", 1, 60, kRequired, di.xLocDesemb, "Local de Desembaraço");
        out.State("I22", "UFDesemb", di.UFDesemb, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        out.Date("I23", "dDesemb", kRequired, di.dDesemb, "Data do Desembaraço Aduaneiro");
        WriteImportRoute(out, di);
        out.Text("I24", "cExportador", 1, 60, kRequired, di.cExportador, "Código do exportador");
        WriteAdi(out, di.adi);
        out.Close("DI");
    }
    out.Limit("I18", "DI", declarations.Count(), 100, "Numero do item");
}

void WriteDetExport(Output& out, const TdetExportCollection& details) {
    // An empty list or a layout without this group ends here, before the limit is looked at.
    if (!out.NewIn310("I50", "detExport", !details.empty(), "Detalhe da exportação"))
        return;
    for (const auto& detail : details) {
        out.Open("detExport", "I50");
        WriteDrawback(out, "I51", detail.nDraw);
        // nRE decides over the whole inner group: without it chNFe and qExport are left out even
        // when filled, and the detail holds at most its drawback number.
        if (!detail.nRE.empty()) {
            out.Open("exportInd", "I52");
            out.Text("I53", "nRE", 12, 12, kRequired, detail.nRE, "Número do Registro de Exportação")
                .Expect(DFeUtil::IsValidExportRegistration(detail.nRE, out.today));
            out.AccessKey("I54", "chNFe", detail.chNFe, "Chave de acesso das NF-e referenciadas");
            out.Field(fkDec4, "I55", "qExport", 0, 15, kRequired, detail.qExport, "Qtde Exportada");
            out.Close("exportInd");
        }
        out.Close("detExport");
    }
    out.Limit("I50", "detExport", details.Count(), 500, "Numero do item");
}

} // namespace emissor::core::writing
