/*
 * Writes the four groups for additional information, export, purchase and sugar cane. Each public
 * function first tests some of its data and returns without opening a tag when all that it tests
 * is empty; otherwise it opens its group, writes the fields and closes it. Repeated items go
 * through the local helpers, which open and close one element per item. All of them append to the
 * same Output, so the order of the calls is the order of the XML elements and cannot be changed
 * freely.
 */
#include "core/nfe/writing/groups.h"

#include "core/xml/xml_text.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::core::writing {
namespace {

/// The taxpayer's and the tax office's remarks have the same fields under other identifiers.
struct RemarkNames {
    // These are views, so the texts behind them must outlive the call, as literals do.
    // WriteInfAdic fills the members by position, and since they share one type a swapped pair
    // would still compile.
    std::string_view tag, group, xCampo, xTexto, description;
};

// The name of a remark is an attribute of the opening tag, which Text does not write, so its two
// checks are made here by hand through a WrittenField. No branch drops a remark whose name fails
// them.
void WriteRemarks(Output& out, const RemarkNames& names, const TobsContCollection& remarks) {
    // The limit is told the whole count, and the loop has no cut of its own at ten.
    out.Limit(names.group, names.tag, remarks.Count(), 10, names.description);
    for (const auto& remark : remarks) {
        const auto& filter = out.gerador.Opcoes;
        const std::string name = FilterXmlText(filter.RetirarEspacos, remark.xCampo, filter.RetirarAcentos);
        out.Open(fmt::format(R"({} xCampo="{}")", names.tag, name), names.group);
        const WrittenField attribute{out.gerador, names.xCampo, "xCampo", "Identificação do Campo"};
        // The length is taken from the trimmed source text, so what the filter changes does not
        // count towards the 20 characters. The check for a missing name looks at the filtered text
        // instead, because that is what stands in the tag.
        attribute.Expect(platform::CharCount(platform::TrimmedView(remark.xCampo)) <= 20, kAlertTooLong);
        attribute.Expect(!name.empty(), kAlertMissing);
        out.Text(names.xTexto, "xTexto", 1, 60, kRequired, remark.xTexto, "Conteúdo do Campo");
        // Closes by the bare tag, since the attribute belongs to the opening one.
        out.Close(names.tag);
    }
}

void WriteProcRef(Output& out, const TprocRefCollection& processes) {
    for (const auto& process : processes) {
        out.Open("procRef", "Z10");
        out.Text("Z11", "nProc", 1, 60, kRequired, process.nProc, "Identificador do processo ou ato concessório");
        out.Text("Z12", "indProc", 1, 1, kRequired, IndicadorProcessoToCode(process.indProc),
                 "Indicador da origem do processo");
        out.Close("procRef");
    }
}

void WriteForDia(Output& out, const TForDiaCollection& days) {
    // Thirty-one allows one supply for each day of the longest month.
    out.Limit("ZC04", "forDia", days.Count(), 31, "Grupo de Fornecimento diário de cana");
    for (const auto& day : days) {
        out.Open(fmt::format(R"(forDia dia="{}")", day.dia), "ZC04");
        out.Field(fkDec10, "ZC06", "qtde", 11, 21, kRequired, day.qtde, "Quantidade");
        out.Close("forDia");
    }
}

void WriteDeduc(Output& out, const TDeducCollection& deductions) {
    out.Limit("ZC10", "deduc", deductions.Count(), 10, "Grupo de Deduções – Taxas e Contribuições");
    for (const auto& deduction : deductions) {
        out.Open("deduc", "ZC10");
        out.Text("ZC11", "xDed", 1, 60, kRequired, deduction.xDed, "Descrição da Dedução");
        out.Amount("ZC12", "vDed", kRequired, deduction.vDed, "Valor da Dedução");
        out.Close("deduc");
    }
}

} // namespace

void WriteInfAdic(Output& out, const TInfAdic& infAdic) {
    // One of the five is enough to open the group. A list counts as soon as it has an item, even
    // if the texts of that item are blank.
    if (!IsFilled(infAdic.infAdFisco) && !IsFilled(infAdic.infCpl) && infAdic.obsCont.empty() &&
        infAdic.obsFisco.empty() && infAdic.procRef.empty())
        return;
    out.Open("infAdic", "Z01");
    out.Text("Z02", "infAdFisco", 1, 2000, kOptional, infAdic.infAdFisco,
             "Informações adicionais de interesse do Fisco");
    out.Text("Z03", "infCpl", 1, 5000, kOptional, infAdic.infCpl,
             "Informações complementares de interesse do contribuinte");
    WriteRemarks(out, {"obsCont", "Z04", "ZO5", "Z06", "Observações de interesse do contribuite"}, infAdic.obsCont);
    WriteRemarks(out, {"obsFisco", "Z07", "ZO8", "Z09", "Observações de interesse do fisco"}, infAdic.obsFisco);
    WriteProcRef(out, infAdic.procRef);
    out.Close("infAdic");
}

void WriteExporta(Output& out, const TExporta& exporta) {
    // From layout 3.10 on, the same two facts come from other members and go out under other tags,
    // while the identifiers ZA02 and ZA03 stay. A note that fills only the pair of the other
    // layout gets no group.
    const std::string& state = out.from310 ? exporta.UFSaidaPais : exporta.UFembarq;
    const std::string& place = out.from310 ? exporta.xLocExporta : exporta.xLocEmbarq;
    // Either text opens the group and then both are written, the place as a required field. A
    // filled xLocDespacho opens nothing by itself.
    if (!IsFilled(state) && !IsFilled(place))
        return;
    out.Open("exporta", "ZA01");
    out.State("ZA02", out.from310 ? "UFSaidaPais" : "UFEmbarq", state,
              "Sigla da UF onde ocorrerá o embarque dos produtos");
    out.Text("ZA03", out.from310 ? "xLocExporta" : "xLocEmbarq", 1, 60, kRequired, place,
             "Local onde ocorrerá o embarque dos produtos");
    if (out.from310)
        out.Text("ZA04", "xLocDespacho", 1, 60, kOptional, exporta.xLocDespacho, "Local de Despacho");
    out.Close("exporta");
}

void WriteCompra(Output& out, const TCompra& compra) {
    // Joining the three texts tests them at once: xPed "123" with the other two empty gives "123",
    // so the group is opened.
    if (!IsFilled(compra.xNEmp + compra.xPed + compra.xCont))
        return;
    out.Open("compra", "ZB01");
    out.Text("ZB02", "xNEmp", 1, 22, kOptional, compra.xNEmp, "Nota de Empenho");
    out.Text("ZB03", "xPed", 1, 60, kOptional, compra.xPed, "Pedido");
    out.Text("ZB04", "xCont", 1, 60, kOptional, compra.xCont, "Contrato");
    out.Close("compra");
}

void WriteCana(Output& out, const TCana& cana) {
    // The totals and amounts are not tested: a qTotMes of 500 without harvest, reference, days or
    // deductions writes no group.
    if (!IsFilled(cana.safra) && !IsFilled(cana.ref) && cana.fordia.empty() && cana.deduc.empty())
        return;
    out.Open("cana", "ZC01");
    out.Text("ZC02", "safra", 4, 9, kOptional, cana.safra, "Identificação da safra");
    out.Text("ZC03", "ref", 4, 9, kOptional, cana.ref, "Mês e ano de referência");
    WriteForDia(out, cana.fordia);
    // The days were written under ZC04, but the totals belong to cana itself, so the writer goes
    // back to ZC01 first. The same is needed after the deductions.
    out.ReturnTo("ZC01");
    out.Field(fkDec10, "ZC07", "qTotMes", 1, 21, kRequired, cana.qTotMes, "Quantidade Total do Mês");
    out.Field(fkDec10, "ZC08", "qTotAnt", 1, 21, kRequired, cana.qTotAnt, "Quantidade Total Anterior");
    out.Field(fkDec10, "ZC09", "qTotGer", 1, 21, kRequired, cana.qTotGer, "Quantidade Total Geral");
    WriteDeduc(out, cana.deduc);
    out.ReturnTo("ZC01");
    out.Amount("ZC13", "vFor", kRequired, cana.vFor, "Valor dos Fornecimentos");
    out.Amount("ZC14", "vTotDed", kRequired, cana.vTotDed, "Valor Total da Dedução");
    out.Amount("ZC15", "vLiqFor", kRequired, cana.vLiqFor, "Valor Líquido dos Fornecimentos");
    out.Close("cana");
}

} // namespace emissor::core::writing
