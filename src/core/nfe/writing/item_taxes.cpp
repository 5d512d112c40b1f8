/*
 * Turns one item's tax records into the imposto and impostoDevol groups of the XML. WriteImposto
 * opens the group, decides whether the item is a service or goods, and calls the matching helpers
 * before the contributions that both kinds share. The IPI, II and ISSQN writers test their own
 * data and write nothing when it is empty, so the caller need not check first. Elements appear in
 * the XML in the order of the calls. Writing can change the item, because WriteIPI stores a
 * default framing code in it.
 */
#include "core/nfe/writing/groups.h"

#include "core/identifiers.h"
#include "platform/text.h"

#include <utility>

namespace emissor::core::writing {
namespace {

bool IsTaxed(const TIPI& ipi) {
    return ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
}

// For a CST outside the four taxed ones, the option alone decides. A taxed record is left out only
// when it looks untouched: ipi00, no cEnq and zero in every amount. So ipi50 with zero amounts
// still gets its group, and so does ipi00 with cEnq filled. The seal and producer fields do not
// count here.
bool HasIPIGroup(const Output& out, const TIPI& ipi) {
    if (!IsTaxed(ipi))
        return out.options.GerarTagIPIparaNaoTributado;
    const bool untouched = ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC == 0 && ipi.qUnid == 0 && ipi.vUnid == 0 &&
                           ipi.pIPI == 0 && ipi.vIPI == 0;
    return !untouched;
}

void WriteIPISituation(Output& out, const TIPI& ipi) {
    out.Text("O09", "CST", 2, 2, kRequired, CstIpiToCode(ipi.CST), "Código da situação tributária ");
}

void WriteIPITrib(Output& out, const TIPI& ipi) {
    // Either value is enough to choose taxation by unit: qUnid 10 with vUnid 0 takes this form and
    // writes both fields.
    const bool byUnit = ipi.vUnid + ipi.qUnid > 0;
    // The alert does not stop the writing. With qUnid 10, vUnid 0.50 and pIPI 5, the conflict is
    // reported, then the unit form wins and vBC and pIPI stay out of the XML.
    if (byUnit && ipi.pIPI + ipi.vBC > 0)
        out.gerador.AddAlert("O07", "IPITrib", "IPI Tributável",
                             "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
    out.Open("IPITrib", "O07");
    WriteIPISituation(out, ipi);
    if (byUnit) {
        out.Field(
            fkDec4, "O11", "qUnid", 1, 16, kRequired, ipi.qUnid,
            "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
        out.Field(fkDec4, "O12", "vUnid", 1, 15, kRequired, ipi.vUnid, "Valor por Unidade Tributável");
    } else {
        out.Amount("O10", "vBC", kRequired, ipi.vBC, "Valor da BC do ICMS");
        out.Rate("O13", "pIPI", kRequired, ipi.pIPI, "Alíquota do IPI");
    }
    out.Amount("O14", "vIPI", kRequired, ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
    out.Close("IPITrib");
}

void WriteIPI(Output& out, TIPI& ipi) {
    if (!HasIPIGroup(out, ipi))
        return;
    // This must come after HasIPIGroup, which takes a filled cEnq as a sign that the record is in
    // use. The default is stored in the caller's item, so the note keeps "999" after writing.
    if (ipi.cEnq.empty())
        ipi.cEnq = "999";
    out.Open("IPI", "O01");
    out.Text("O02", "clEnq", 1, 5, kOptional, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
    out.Text("O03", "CNPJProd", 14, 14, kOptional, ipi.CNPJProd,
             "CNPJ do produtor da mercadoria, quando diferente do emitente");
    out.Text("O04", "cSelo", 1, 60, kOptional, ipi.cSelo, "Código do selo");
    out.Integer("O05", "qSelo", 1, 12, kOptional, ipi.qSelo, "Quantidade de selo de controle");
    out.Text("O06", "cEnq", 3, 3, kRequired, ipi.cEnq, "Código de Enquadramento Legal do IPI");
    // IPITrib and IPINT exclude each other. The untaxed form carries nothing but the CST, so
    // amounts left in such a record are not written.
    if (IsTaxed(ipi)) {
        WriteIPITrib(out, ipi);
    } else {
        out.Open("IPINT", "O08");
        WriteIPISituation(out, ipi);
        out.Close("IPINT");
    }
    out.Close("IPI");
}

void WriteII(Output& out, const TII& ii, std::string_view cfop) {
    const bool isImport = cfop.starts_with('3');
    // A CFOP starting with 3 forces the group even when the four amounts are zero: 3102 always
    // gets II, while 5102 gets it only if at least one amount is positive. An empty CFOP counts as
    // not an import.
    if (!isImport && ii.vBc <= 0 && ii.vDespAdu <= 0 && ii.vII <= 0 && ii.vIOF <= 0)
        return;
    out.Open("II", "P01");
    out.Amount("P02", "vBC", kRequired, ii.vBc, "Valor da BC do ICMS");
    out.Amount("P03", "vDespAdu", kRequired, ii.vDespAdu, "Valor das despesas aduaneiras");
    out.Amount("P04", "vII", kRequired, ii.vII, "Valor do Imposto de Importação");
    out.Amount("P05", "vIOF", kRequired, ii.vIOF, "Valor do Imposto sobre operações Financeiras");
    out.Close("II");
}

/// Layout 3.10 writes the list's item 14.01 with its point, the older ones as 1401.
bool IsListedService(const Output& out, const std::string& item) {
    // From 3.10 on, "14.01" is cut into "14" and "01" and joined to "1401", so both spellings
    // reach the same lookup as the number 1401.
    const auto digits = out.from310 ? platform::SubChars(item, 0, 2) + platform::SubChars(item, 3, 2) : item;
    // Text that does not parse is looked up as 0. The range test comes before the cast, so a
    // number too large for int is rejected instead of being narrowed to some other code.
    const auto code = platform::ParseInteger(digits).value_or(0);
    return std::in_range<int>(code) && IsValidServiceListCode(static_cast<int>(code));
}

void WriteISSQNDetails(Output& out, const TISSQN& iss) {
    out.Amount("U07", "vDeducao", kOptional, iss.vDeducao, "Valor da Dedução");
    out.Amount("U08", "vOutro", kOptional, iss.vOutro, "Valor Outras Deduções");
    out.Amount("U09", "vDescIncond", kOptional, iss.vDescIncond, "Valor Desconto Incondicionado");
    out.Amount("U10", "vDescCond", kOptional, iss.vDescCond, "Valor Desconto Condicionado");
    out.Amount("U12", "vISSRet", kOptional, iss.vISSRet, "Valor Retenção ISS");
    out.Text("U13", "indISS", 1, 1, kRequired, IndISSToCode(iss.indISS), "Indicador da Exigibilidade do ISS");
    out.Text("U14", "cServico", 1, 20, kOptional, iss.cServico, "Código do Serviço");
    out.Integer("U15", "cMun", 1, 7, kOptional, iss.cMun, "Código do Município");
    out.Integer("U16", "cPais", 1, 4, kOptional, iss.cPais, "Código do País");
    out.Text("U17", "nProcesso", 1, 30, kOptional, iss.nProcesso, "Número do Processo");
    out.Text("U18", "indIncentivo", 1, 1, kRequired, IndIncentivoToCode(iss.indIncentivo),
             "Indicador de Incentivo Fiscal");
}

void WriteISSQN(Output& out, const TISSQN& iss) {
    // One filled value among these five brings the whole group, and its main fields are then
    // mandatory.
    if (iss.vBC <= 0 && iss.vAliq <= 0 && iss.vISSQN <= 0 && iss.cMunFG <= 0 && iss.cListServ.empty())
        return;
    out.Open("ISSQN", "U01");
    out.Amount("U02", "vBC", kRequired, iss.vBC, "Valor da Base de Cálculo do ISSQN");
    out.Rate("U03", "vAliq", kRequired, iss.vAliq, "Alíquota");
    out.Amount("U04", "vISSQN", kRequired, iss.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza");
    out.Integer("U05", "cMunFG", 7, 7, kRequired, iss.cMunFG, "Código do Município FG")
        .Expect(IsValidMunicipalityCode(iss.cMunFG));
    // The length follows the spelling: five characters with the point, three or four without. The
    // list check passes when the option is off or the value is empty, so an empty code is not
    // reported here as an unlisted one.
    out.Text("U06", "cListServ", out.from310 ? 5 : 3, out.from310 ? 5 : 4, kRequired, iss.cListServ,
             "Lista Prestação de Serviços")
        .Expect(!out.options.ValidarListaServicos || iss.cListServ.empty() || IsListedService(out, iss.cListServ));
    // The id U07 means vDeducao from 3.10 on and cSitTrib in 2.00 and 3.00, so the two branches
    // must never both run. A note older than 2.00 gets neither.
    if (out.from310)
        WriteISSQNDetails(out, iss);
    else if (out.from200)
        out.Text("U07", "cSitTrib", 1, 1, kRequired, ISSQNcSitTribToCode(iss.cSitTrib),
                 "Código de Tributação do ISSQN");
    out.Close("ISSQN");
}

} // namespace

void WriteImposto(Output& out, const TNFe& nfe, TDetCollectionItem& item) {
    TImposto& taxes = item.Imposto;
    // A filled cListServ marks a service only from 3.10 on. In older layouts the item stays goods
    // unless cSitTrib is set.
    const bool isService =
        taxes.ISSQN.cSitTrib != ISSQNcSitTribVazio || (out.from310 && !taxes.ISSQN.cListServ.empty());
    out.Open("imposto", "M01");
    out.Amount("M02", "vTotTrib", kOptional, taxes.vTotTrib, "Valor Aproximado Total de Tributos");
    if (isService) {
        // Three outcomes for IPI on a service: below 3.00 it is skipped silently, in 3.00 NewIn310
        // refuses it with an alert, and from 3.10 on it is written. Testing from300 first keeps
        // the alert away from the older layouts.
        if (out.from300 && out.NewIn310("O01", "IPI", HasIPIGroup(out, taxes.IPI), "IPI de item de serviço"))
            WriteIPI(out, taxes.IPI);
        WriteISSQN(out, taxes.ISSQN);
    } else {
        WriteICMS(out, nfe.Emit.CRT, taxes.ICMS);
        WriteIPI(out, taxes.IPI);
        WriteII(out, taxes.II, item.Prod.CFOP);
    }
    WriteContributions(out, nfe.Ide.modelo, taxes);
    out.Close("imposto");
}

void WriteImpostoDevol(Output& out, const TDetCollectionItem& item) {
    constexpr std::string_view kShare = "Percentual da Mercadoria Devolvida";
    // The percentage alone decides: a vIPIDevol without a positive pDevol is not written.
    if (!out.NewIn310("U50", "impostoDevol", item.pDevol > 0, kShare))
        return;
    out.Open("impostoDevol", "U50");
    out.Field(fkDec2, "U51", "pDevol", 1, 5, kRequired, item.pDevol, kShare);
    out.Open("IPI", "U60");
    // In the XML vIPIDevol sits inside IPI, but in the TXT output it belongs on the U50 line
    // beside pDevol.
    out.ReturnTo("U50");
    out.Amount("U61", "vIPIDevol", kRequired, item.vIPIDevol, "Valor do IPI Devolvido");
    out.Close("IPI");
    out.Close("impostoDevol");
}

} // namespace emissor::core::writing
