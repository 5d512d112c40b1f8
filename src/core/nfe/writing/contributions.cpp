// PIS and COFINS have the same groups under other names, each levied by a rate on a base or by a price on a quantity.
#include "core/nfe/writing/groups.h"

#include <fmt/format.h>

namespace emissor::core::writing {
namespace {

// The numbers of one levy, whichever tax they come from. WriteContributions fills them by
// position, and as they all are Currency a swapped pair would compile unnoticed.
struct Levy {
    Currency vBC, rate, qBCProd, vAliqProd, value;

    // A sum, so one of the two is enough: a rate of 2 on a base of 0 counts. The value plays no
    // part here or in HasQuantity.
    bool HasRate() const { return rate + vBC > 0; }
    bool HasQuantity() const { return vAliqProd + qBCProd > 0; }
    // Stricter than having neither way of levying, because the value must be zero too.
    bool IsZero() const { return vBC == 0 && rate == 0 && qBCProd == 0 && vAliqProd == 0 && value == 0; }
};

struct Group {
    std::string_view tag, id;
};

// Follows the member order of Levy, not that of the identifiers: PIS has its value at Q09, before
// the quantity at Q10, yet lists it last.
struct FieldIds {
    std::string_view vBC, rate, qBCProd, vAliqProd, value;
};

// Holds what differs between the two taxes, so that the writers need no branch for either. A
// change to one tax belongs in its constant, while a change to a writer reaches both.
struct Contribution {
    Group outer, byRate, byQuantity, untaxed, other, substitution;
    std::string_view situationId;
    FieldIds ownIds, substitutionIds;
    std::string_view rateTag, rateDescription, valueTag, valueDescription, otherDescription, substitutionDescription;
};

constexpr Contribution kPIS{
    .outer = {"PIS", "Q01"},
    .byRate = {"PISAliq", "Q02"},
    .byQuantity = {"PISQtde", "Q03"},
    .untaxed = {"PISNT", "Q04"},
    .other = {"PISOutr", "Q05"},
    .substitution = {"PISST", "R01"},
    .situationId = "Q06",
    .ownIds = {"Q07", "Q08", "Q10", "Q11", "Q09"},
    .substitutionIds = {"R02", "R03", "R04", "R05", "R06"},
    .rateTag = "pPIS",
    .rateDescription = "Alíquota do PIS (em percentual)",
    .valueTag = "vPIS",
    .valueDescription = "Valor do PIS",
    .otherDescription = "Grupo PIS outras operações",
    .substitutionDescription = "Grupo de PIS Substituição Tributária",
};

// Here the identifiers do run in member order, from S07 for the base to S11 for the value.
constexpr Contribution kCOFINS{
    .outer = {"COFINS", "S01"},
    .byRate = {"COFINSAliq", "S02"},
    .byQuantity = {"COFINSQtde", "S03"},
    .untaxed = {"COFINSNT", "S04"},
    .other = {"COFINSOutr", "S05"},
    .substitution = {"COFINSST", "T01"},
    .situationId = "S06",
    .ownIds = {"S07", "S08", "S09", "S10", "S11"},
    .substitutionIds = {"T02", "T03", "T04", "T05", "T06"},
    .rateTag = "pCOFINS",
    .rateDescription = "Alíquota da COFINS (em percentual)",
    .valueTag = "vCOFINS",
    .valueDescription = "Valor do COFINS",
    .otherDescription = "Grupo COFINS outras operações",
    .substitutionDescription = "Grupo de COFINS Substituição Tributária",
};

// Serves both the tax itself and its substitution. The tags are the same in the two cases and only
// the identifiers differ, which is why they come as a separate argument.
void WriteByRate(Output& out, const Contribution& tax, const FieldIds& ids, const Levy& levy) {
    out.Amount(ids.vBC, "vBC", kRequired, levy.vBC, "Valor da BC do ICMS");
    out.Rate(ids.rate, tax.rateTag, kRequired, levy.rate, tax.rateDescription);
    out.Amount(ids.value, tax.valueTag, kRequired, levy.value, tax.valueDescription);
}

// Quantity and price carry four decimals, unlike the value that results from them, which is
// written as an amount.
void WriteByQuantity(Output& out, const Contribution& tax, const FieldIds& ids, const Levy& levy) {
    out.Field(fkDec4, ids.qBCProd, "qBCProd", 1, 16, kRequired, levy.qBCProd, "BC da CIDE");
    out.Field(fkDec4, ids.vAliqProd, "vAliqProd", 1, 15, kRequired, levy.vAliqProd, "Valor da alíquota (em reais)");
    out.Amount(ids.value, tax.valueTag, kRequired, levy.value, tax.valueDescription);
}

// Adds an alert and returns, leaving the caller to go on writing. One number from each pair sets
// it off, such as a base of 100 beside a quantity of 5.
void CheckOneWayOnly(Output& out, const Contribution& tax, const Group& group, std::string_view description,
                     const Levy& levy) {
    if (levy.HasRate() && levy.HasQuantity())
        out.gerador.AddAlert(
            group.id, group.tag, description,
            fmt::format("As TAG <vBC> e <{}> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                        tax.rateTag));
}

void WriteOwn(Output& out, const Contribution& tax, int model, std::string_view situation, const Levy& levy) {
    // The codes have two digits, so comparing them as text gives their numeric order: "01" and
    // "02" go by rate, "03" by quantity, "04" to "09" are untaxed, and "49" or "99" count as
    // other. For such codes exactly one flag is true.
    const bool byRate = situation <= "02";
    const bool byQuantity = situation == "03";
    const bool untaxed = situation >= "04" && situation <= "09";
    const bool other = situation > "09";
    // In model 65 a levy with nothing but zeros loses even its outer group. An untaxed one stays,
    // since its situation code is all that it has to tell.
    if (model == 65 && !untaxed && levy.IsZero())
        return;

    const Group& group = byRate ? tax.byRate : byQuantity ? tax.byQuantity : untaxed ? tax.untaxed : tax.other;
    out.Open(tax.outer.tag, tax.outer.id);
    if (other)
        CheckOneWayOnly(out, tax, group, tax.otherDescription, levy);
    out.Open(group.tag, group.id);
    out.Text(tax.situationId, "CST", 2, 2, kRequired, situation, "Código da situação tributária ");
    // The code alone settles the way up to "03", whatever the numbers say. Other operations choose
    // by their numbers: a quantity or price comes first, and with neither they fall to the rate
    // fields. Untaxed ones match no branch and end after the code.
    if (byQuantity || (other && levy.HasQuantity()))
        WriteByQuantity(out, tax, tax.ownIds, levy);
    else if (!untaxed)
        WriteByRate(out, tax, tax.ownIds, levy);
    out.Close(group.tag);
    out.Close(tax.outer.tag);
}

// There is no situation code here, so the numbers alone decide, and a levy of zeros opens no group
// in any model.
void WriteSubstitution(Output& out, const Contribution& tax, const Levy& levy) {
    const Group& group = tax.substitution;
    CheckOneWayOnly(out, tax, group, tax.substitutionDescription, levy);
    if (levy.HasRate()) {
        out.Open(group.tag, group.id);
        WriteByRate(out, tax, tax.substitutionIds, levy);
        out.Close(group.tag);
    }
    if (levy.HasQuantity()) {
        out.Open(group.tag, group.id);
        WriteByQuantity(out, tax, tax.substitutionIds, levy);
        out.Close(group.tag);
    }
}

} // namespace

// Maps the members of each tax to the common Levy. The sequence of the four calls is the sequence
// of the groups in the XML.
void WriteContributions(Output& out, int model, const TImposto& taxes) {
    const TPIS& pis = taxes.PIS;
    const TPISST& pisST = taxes.PISST;
    WriteOwn(out, kPIS, model, CstPisToCode(pis.CST), {pis.vBC, pis.pPIS, pis.qBCProd, pis.vAliqProd, pis.vPIS});
    WriteSubstitution(out, kPIS, {pisST.vBc, pisST.pPis, pisST.qBCProd, pisST.vAliqProd, pisST.vPIS});

    const TCOFINS& cofins = taxes.COFINS;
    const TCOFINSST& cofinsST = taxes.COFINSST;
    WriteOwn(out, kCOFINS, model, CstCofinsToCode(cofins.CST),
             {cofins.vBC, cofins.pCOFINS, cofins.qBCProd, cofins.vAliqProd, cofins.vCOFINS});
    WriteSubstitution(out, kCOFINS,
                      {cofinsST.vBC, cofinsST.pCOFINS, cofinsST.qBCProd, cofinsST.vAliqProd, cofinsST.vCOFINS});
}

} // namespace emissor::core::writing
