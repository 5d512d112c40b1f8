/*
 * Writes the ICMS group of an item, whose inner tag and fields depend on the tax regime and the
 * situation code. WriteICMS first settles the situation, derives the tag from it, writes the
 * origin and then hands over to WriteNormalRegime or WriteSimplesNacional. These pick the blocks
 * for the code from shared helpers: own operation, substitution, retained tax, credit and relief.
 * The helpers write straight into the open group, so the order of their calls is the order of the
 * fields. The layout flags in Output decide which fields exist.
 */
#include "core/nfe/writing/groups.h"

namespace emissor::core::writing {
namespace {

constexpr std::string_view kBaseMethod = "Modalidade de determinação da BC do ICMS";
constexpr std::string_view kReduction = "Percentual da Redução de BC";
constexpr std::string_view kBase = "Valor da BC do ICMS";
constexpr std::string_view kRate = "Alíquota do imposto";
constexpr std::string_view kValue = "Valor do ICMS";
constexpr std::string_view kSubstitutionBase = "Valor da BC do ICMS ST";
constexpr std::string_view kSubstitutionValue = "Valor do ICMS Substituição Tributaria";
constexpr std::string_view kRetainedValue = "Valor do ICMS Substituição Tributaria Retido";
constexpr std::string_view kRelief = "Valor do ICMS Desoneração";
constexpr std::string_view kReliefReason = "Motivo da desoneração do ICMS";

// Several situations share one group: 40, 41 and 50 all give ICMS40, and both shared situations
// give ICMSPart. The exact code is still told inside the group, in the CST field. cstRep41 has the
// suffix "ST", which makes ICMSST.
constexpr CodeEntry<TCSTIcms> kGroupSuffixes[] = {
    {cst00, "00"}, {cst10, "10"},       {cst20, "20"},       {cst30, "30"},   {cst40, "40"}, {cst41, "40"},
    {cst50, "40"}, {cst51, "51"},       {cst60, "60"},       {cst70, "70"},   {cst80, "80"}, {cst81, "81"},
    {cst90, "90"}, {cstPart10, "Part"}, {cstPart90, "Part"}, {cstRep41, "ST"}};
constexpr ToCode ICMSGroupSuffix{kGroupSuffixes};

/// Where a group puts the reduction of its base, and in what form.
enum class Reduction { None, BeforeBase, AfterBase, AfterBaseInTwoPlaces };
// Says how WriteSubstitution writes pMVAST: as a rate like the others, or with two decimals in at
// most five characters.
enum class Margin { AsOtherRates, InTwoPlaces };

// One positive amount is enough. Situation 90 and CSOSN 900 use this and HasSubstitution to choose
// their blocks, while the other situations have theirs fixed by the code.
bool HasOwnOperation(const TICMS& icms) {
    return icms.vBC > 0 || icms.vICMS > 0;
}

bool HasSubstitution(const TICMS& icms) {
    return icms.vBCST > 0 || icms.vICMSST > 0;
}

// The reduction keeps the identifier N14 wherever it stands; the argument moves it and sets its
// form. Before the base it is required, after the base it is optional, and with None pRedBC is not
// written even if it is filled.
void WriteOwnOperation(Output& out, const TICMS& icms, Reduction reduction) {
    out.Text("N13", "modBC", 1, 1, kRequired, DeterminacaoBaseIcmsToCode(icms.modBC), kBaseMethod);
    if (reduction == Reduction::BeforeBase)
        out.Rate("N14", "pRedBC", kRequired, icms.pRedBC, kReduction);
    out.Amount("N15", "vBC", kRequired, icms.vBC, kBase);
    if (reduction == Reduction::AfterBase)
        out.Rate("N14", "pRedBC", kOptional, icms.pRedBC, kReduction);
    if (reduction == Reduction::AfterBaseInTwoPlaces)
        out.Field(fkDec2, "N14", "pRedBC", 1, 5, kOptional, icms.pRedBC, kReduction);
    out.Rate("N16", "pICMS", kRequired, icms.pICMS, kRate);
    out.Amount("N17", "vICMS", kRequired, icms.vICMS, kValue);
}

// The callers differ only in the form of the margin. It and the reduction are optional, whereas
// base, rate and value are required once this block is written.
void WriteSubstitution(Output& out, const TICMS& icms, Margin margin = Margin::AsOtherRates) {
    constexpr std::string_view kMargin = "Percentual da margem de valor Adicionado do ICMS ST";
    out.Text("N18", "modBCST", 1, 1, kRequired, DeterminacaoBaseIcmsSTToCode(icms.modBCST),
             "Modalidade de determinação da BC do ICMS ST");
    if (margin == Margin::InTwoPlaces)
        out.Field(fkDec2, "N19", "pMVAST", 1, 5, kOptional, icms.pMVAST, kMargin);
    else
        out.Rate("N19", "pMVAST", kOptional, icms.pMVAST, kMargin);
    out.Rate("N20", "pRedBCST", kOptional, icms.pRedBCST, "Percentual da Redução de BC do ICMS ST");
    out.Amount("N21", "vBCST", kRequired, icms.vBCST, kSubstitutionBase);
    out.Rate("N22", "pICMSST", kRequired, icms.pICMSST, "Alíquota do imposto do ICMS ST");
    out.Amount("N23", "vICMSST", kRequired, icms.vICMSST, kSubstitutionValue);
}

void WriteCredit(Output& out, const TICMS& icms) {
    out.Rate("N29", "pCredSN", kRequired, icms.pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
    out.Amount("N30", "vCredICMSSN", kRequired, icms.vCredICMSSN,
               "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)");
}

// One positive amount brings both fields: a base of 200 with a tax of 0 still writes the two. When
// neither is positive the group goes on without them.
void WriteRetained(Output& out, const TICMS& icms) {
    if (icms.vBCSTRet <= 0 && icms.vICMSSTRet <= 0)
        return;
    out.Amount("N26", "vBCSTRet", kRequired, icms.vBCSTRet, "Valor da BC do ICMS ST Retido");
    out.Amount("N27", "vICMSSTRet", kRequired, icms.vICMSSTRet, kRetainedValue);
}

// Writes value and reason together or not at all. The identifiers come from the caller because the
// pair stands in different places: N17a in group 20, N13a in group 40, N23a in groups 30, 70 and
// 90.
void WriteRelief(Output& out, const TICMS& icms, std::string_view valueId, std::string_view reasonId) {
    if (!out.from310 || icms.vICMSDeson <= 0)
        return;
    out.Amount(valueId, "vICMSDeson", kRequired, icms.vICMSDeson, kRelief);
    out.Text(reasonId, "motDesICMS", 1, 2, kRequired, MotivoDesoneracaoICMSToCode(icms.motDesICMS), kReliefReason);
}

/// Layout 3.10 tells the relief in vICMSDeson, which the totals must match, so vICMS is not moved there unasked.
void WriteICMS40(Output& out, const TICMS& icms) {
    if (out.from310) {
        WriteRelief(out, icms, "N13a", "N13b");
        // With a vICMS of 18 and no relief, layout 3.10 writes neither amount and reports vICMS as
        // left out. When a relief is given it has already been written, and vICMS is passed over
        // without a report.
        if (icms.vICMSDeson <= 0 && icms.vICMS != 0)
            out.LeftOut("N17", "vICMS", kValue);
    } else if (icms.vICMS != 0) {
        out.Amount("N17", "vICMS", kRequired, icms.vICMS, kValue);
        // Older layouts carry the relief in vICMS itself, so the reason follows only a positive
        // amount.
        if (icms.vICMS > 0)
            out.Text("N28", "motDesICMS", 1, 1, kOptional, MotivoDesoneracaoICMSToCode(icms.motDesICMS), kReliefReason);
    }
}

// Every field is optional here, even the base and the rate that WriteOwnOperation requires, so
// this group cannot use that helper.
void WriteICMS51(Output& out, const TICMS& icms) {
    out.Text("N13", "modBC", 1, 1, kOptional, DeterminacaoBaseIcmsToCode(icms.modBC), kBaseMethod);
    out.Rate("N14", "pRedBC", kOptional, icms.pRedBC, kReduction);
    out.Amount("N15", "vBC", kOptional, icms.vBC, kBase);
    out.Rate("N16", "pICMS", kOptional, icms.pICMS, kRate);
    // Each of the three fields that came with layout 3.10 is asked about separately, so one that
    // is filled in an older layout is handled under its own identifier. vICMS comes after them in
    // all layouts.
    if (out.NewIn310("N16a", "vICMSOp", icms.vICMSOp != 0, kValue))
        out.Amount("N16a", "vICMSOp", kOptional, icms.vICMSOp, kValue);
    if (out.NewIn310("N16b", "pDif", icms.pDif != 0, kRate))
        out.Rate("N16b", "pDif", kOptional, icms.pDif, kRate);
    if (out.NewIn310("N16c", "vICMSDif", icms.vICMSDif != 0, kValue))
        out.Amount("N16c", "vICMSDif", kOptional, icms.vICMSDif, kValue);
    out.Amount("N17", "vICMS", kOptional, icms.vICMS, kValue);
}

void WriteICMS60(Output& out, const TICMS& icms) {
    // From layout 2.00 on the retained amounts are used, and left out when neither is positive.
    // Before that the group takes the substitution amounts, which are always required, from
    // different members of icms.
    if (out.from200) {
        WriteRetained(out, icms);
    } else {
        out.Amount("N21", "vBCST", kRequired, icms.vBCST, kSubstitutionBase);
        out.Amount("N23", "vICMSST", kRequired, icms.vICMSST, kSubstitutionValue);
    }
}

void WriteICMS70(Output& out, const TICMS& icms) {
    WriteOwnOperation(out, icms, Reduction::BeforeBase);
    WriteSubstitution(out, icms);
    // The from300 test stands first, so NewIn310 is not asked in older layouts. WriteRelief tests
    // for 3.10 again by itself.
    if (out.from300 && out.NewIn310("N23a", "vICMSDeson", icms.vICMSDeson > 0, kRelief))
        WriteRelief(out, icms, "N23a", "N23b");
}

void WriteICMS90(Output& out, const TICMS& icms) {
    // Each block appears only if it has a positive amount. With none and no relief, the group is
    // left with just the origin and the code.
    if (HasOwnOperation(icms))
        WriteOwnOperation(out, icms, Reduction::AfterBase);
    if (HasSubstitution(icms))
        WriteSubstitution(out, icms, Margin::InTwoPlaces);
    WriteRelief(out, icms, "N23a", "N23b");
}

/// Unlike ICMS90, the shared group has both blocks even when their amounts are zero.
void WriteICMSPart(Output& out, const TICMS& icms) {
    // The two shared situations differ in form only: from 10 the reduction has two places and the
    // margin is a plain rate, from 90 it is the other way round.
    const bool from10 = icms.CST == cstPart10;
    WriteOwnOperation(out, icms, from10 ? Reduction::AfterBaseInTwoPlaces : Reduction::AfterBase);
    WriteSubstitution(out, icms, from10 ? Margin::AsOtherRates : Margin::InTwoPlaces);
    out.Rate("N25", "pBCOp", kRequired, icms.pBCOp, "Percentual da BC operação própria");
    out.Text("N24", "UFST", 2, 2, kRequired, icms.UFST, "UF para qual é devido o ICMS ST");
}

void WriteICMSST(Output& out, const TICMS& icms) {
    out.Amount("N26", "vBCSTRet", kRequired, icms.vBCSTRet, "BC do ICMS ST retido");
    out.Amount("N27", "vICMSSTRet", kRequired, icms.vICMSSTRet, kRetainedValue);
    out.Amount("N31", "vBCSTDest", kRequired, icms.vBCSTDest, "BC do ICMS ST da UF de destino");
    out.Amount("N32", "vICMSSTDest", kRequired, icms.vICMSSTDest,
               "Valor do ICMS Substituição Tributaria da UF de Destino");
}

/// ICMSPart and ICMSST have no situation code of their own, so their values give them away.
TCSTIcms SituationOfGroup(const TICMS& icms) {
    // Any nonzero amount of the four is enough, and so is either a state or a percentage for the
    // shared group. A CST of 10 with a pBCOp of 50 becomes cstPart10, while the same percentage
    // under CST 20 changes nothing. The results cstPart10, cstPart90 and cstRep41 come back
    // unchanged if passed in again, so a second call is harmless.
    const bool passedOn = icms.vBCSTRet != 0 || icms.vICMSSTRet != 0 || icms.vBCSTDest != 0 || icms.vICMSSTDest != 0;
    const bool shared = !icms.UFST.empty() || icms.pBCOp != 0;
    if (icms.CST == cst41 && passedOn)
        return cstRep41;
    if (icms.CST == cst10 && shared)
        return cstPart10;
    if (icms.CST == cst90 && shared)
        return cstPart90;
    return icms.CST;
}

// Writes the code and then the blocks for it. The switch relies on SituationOfGroup having run
// before: without it a shared operation would arrive as cst10 or cst90 and take the wrong blocks.
void WriteNormalRegime(Output& out, const TICMS& icms) {
    out.Text("N12", "CST", 2, 2, kRequired, CSTIcmsToCode(icms.CST), "Código da situação tributária ");
    switch (icms.CST) {
    case cst00:
        return WriteOwnOperation(out, icms, Reduction::None);
    case cst10:
        WriteOwnOperation(out, icms, Reduction::None);
        return WriteSubstitution(out, icms);
    case cst20:
        WriteOwnOperation(out, icms, Reduction::BeforeBase);
        return WriteRelief(out, icms, "N17a", "N17b");
    case cst30:
        WriteSubstitution(out, icms);
        return WriteRelief(out, icms, "N23a", "N23b");
    case cst40:
    case cst41:
    case cst50:
        return WriteICMS40(out, icms);
    case cst51:
        return WriteICMS51(out, icms);
    case cst60:
        return WriteICMS60(out, icms);
    case cst70:
        return WriteICMS70(out, icms);
    case cst90:
        return WriteICMS90(out, icms);
    case cstPart10:
    case cstPart90:
        return WriteICMSPart(out, icms);
    case cstRep41:
        return WriteICMSST(out, icms);
    // Situations without a case, such as cst80 and cst81, end with the origin and the code.
    default:
        return;
    }
}

// Counterpart of WriteNormalRegime that switches on CSOSN and does not look at CST. Relief is not
// written under this regime.
void WriteSimplesNacional(Output& out, const TICMS& icms) {
    out.Text("N12a", "CSOSN", 3, 3, kRequired, CSOSNIcmsToCode(icms.CSOSN),
             "Código de Situação da Operação – Simples Nacional");
    switch (icms.CSOSN) {
    case csosn101:
        return WriteCredit(out, icms);
    case csosn201:
        WriteSubstitution(out, icms);
        return WriteCredit(out, icms);
    case csosn202:
    case csosn203:
        return WriteSubstitution(out, icms);
    case csosn500:
        return WriteRetained(out, icms);
    case csosn900:
        // Like situation 90, each block depends on its amounts, but the margin keeps the form of
        // the other rates. The credit is judged by its rate, so a vCredICMSSN without a pCredSN is
        // not written.
        if (HasOwnOperation(icms))
            WriteOwnOperation(out, icms, Reduction::AfterBase);
        if (HasSubstitution(icms))
            WriteSubstitution(out, icms);
        if (icms.pCredSN > 0)
            WriteCredit(out, icms);
        return;
    // The remaining codes have no amounts to tell, so CSOSN is their last field.
    default:
        return;
    }
}

} // namespace

void WriteICMS(Output& out, TCRT regime, TICMS& icms) {
    const bool simples = regime == crtSimplesNacional;
    // Changes the item itself, which is why icms is not const. It must happen before the tag is
    // built, because the suffix, the group identifier and the later switch all read this CST.
    // Under Simples Nacional CST is left as it was.
    if (!simples)
        icms.CST = SituationOfGroup(icms);
    const std::string tag =
        simples ? "ICMSSN" + CSOSNIcmsToGroupSuffix(icms.CSOSN) : "ICMS" + ICMSGroupSuffix(icms.CST);

    out.Open("ICMS", "N01");
    out.Open(tag, "N" + (simples ? CSOSNIcmsToGroupId(icms.CSOSN) : CSTIcmsToGroupId(icms.CST)));
    // The origin comes first in every group of both regimes, so it is written here once.
    out.Text("N11", "orig", 1, 1, kRequired, OrigemMercadoriaToCode(icms.orig), "Origem da mercadoria");
    if (simples)
        WriteSimplesNacional(out, icms);
    else
        WriteNormalRegime(out, icms);
    out.Close(tag);
    out.Close("ICMS");
}

} // namespace emissor::core::writing
