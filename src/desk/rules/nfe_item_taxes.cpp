/*
 * Fills the ICMS, IPI, PIS and COFINS groups of one note item from its product row. FillTaxes is
 * the way in, and the product value in item.Prod.vProd is the base of every tax, so it must be set
 * before the call, and so must the CFOP, which the ICMS rules read and may rewrite. ICMS goes
 * through a table of situations, then the charge, then the substitution, each step able to
 * overwrite what the one before it set. The other three taxes depend only on their own columns and
 * that value.
 */
#include "desk/rules/nfe_item.h"

#include "desk/rules/text.h"
#include "platform/text.h"

#include <algorithm>

namespace emissor::desk {
namespace {

using namespace core;

// Scaled by ten thousand: 51000 is 5.1 per cent.
constexpr Currency kPersonSubstitutionRate = Currency::FromScaled(5'1000);
constexpr int kImportedGoodsRate = 4;

// The rate is a percentage and the result has two decimals: 200.00 at 5.1 gives 10.20.
Currency Tax(Currency base, Currency rate) {
    return MulDiv(base, rate, 100, 2);
}

/// The rate that holds in place of the listed one: none in the Simples Nacional, and the Senate's own for imported
/// goods that cross a state border.
Currency EffectiveIcmsRate(Currency listed, const Row& row, const Parties& parties) {
    // Tested before the origin, so an emitter in the Simples gets 0 for imported goods too.
    if (parties.SimplesEmitter())
        return 0;
    const auto origin = row.AsInteger("ORIGEM_PRODUTO");
    const bool imported = origin == 1 || origin == 2 || origin == 7;
    // With 12 listed, goods of origin 1 get 4 across a border and 12 within the state; goods of
    // origin 3 get 12 in both cases.
    return imported && !parties.InState() ? kImportedGoodsRate : listed;
}

// The value is reckoned from the rate as given, and only the printed rate is rounded. A zero rate
// also clears the base, so the group never shows a base without a tax.
void ChargeIcms(TDetCollectionItem& item, Currency rate) {
    TICMS& icms = item.Imposto.ICMS;
    icms.pICMS = rate.Rounded(2);
    icms.vICMS = Tax(item.Prod.vProd, rate);
    icms.vBC = rate > 0 ? item.Prod.vProd : 0;
}

TOrigemMercadoria OriginOf(const Row& row, const Parties& parties, const IssueContext& context) {
    const auto code = row.AsInteger("ORIGEM_PRODUTO");
    // The range is checked before the cast, so a code outside 0 to 7 becomes national instead of
    // an enum value without a name.
    const auto origin = code >= 0 && code <= 7 ? static_cast<TOrigemMercadoria>(code) : oeNacional;
    const bool reseller =
        std::ranges::count(context.origin2EmitterCNPJs, DigitsOnly(parties.emitter.AsString("CNPJ"))) > 0;
    // For the listed emitters a direct import is declared as bought within Brazil, except under
    // CST 90. The row's CNPJ is stripped to digits before the search, so the list must hold bare
    // digits to match.
    if (origin == oeEstrangeiraImportacaoDireta && reseller && row.AsString("CST_ICMS") != "90")
        return oeEstrangeiraAdquiridaBrasil;
    return origin;
}

void WithholdSubstitution(TDetCollectionItem& item, Currency rate) {
    TICMS& icms = item.Imposto.ICMS;
    // Replaces the cst00 that FillIcms has just set; under another CFOP the situation stays as it
    // was.
    if (item.Prod.CFOP == "5102")
        icms.CST = cst10;
    icms.vBCST = item.Prod.vProd;
    icms.vICMSST = Tax(item.Prod.vProd, rate);
}

// What Rio Grande do Norte collected by substitution does not hold in another state, so the sale is taxed anew.
void TaxGoodsLeavingTheState(TDetCollectionItem& item, const Row& row, const Parties& parties) {
    // Only 6404 is turned into 6102; another CFOP is kept. SubTotals::Add later looks for this
    // pair of 6102 and cst00.
    if (item.Prod.CFOP == "6404")
        item.Prod.CFOP = "6102";
    item.Imposto.ICMS.CST = cst00;
    // 12 for a company and 17 for a person stand in for the listed rate, and EffectiveIcmsRate may
    // still lower them to 4 or 0.
    ChargeIcms(item, EffectiveIcmsRate(parties.CompanyRecipient() ? 12 : 17, row, parties));
}

void FillIcms(TDetCollectionItem& item, const Row& row, const Parties& parties, const IssueContext& context) {
    struct Situation {
        std::string_view code;
        TCSTIcms normal;
        TCSOSNIcms simples;
        TCSOSNIcms simplesInPara;
    };
    static constexpr Situation kSituations[] = {
        {"00", cst00, csosn101, csosn202}, {"60", cst60, csosn201, csosn202}, {"90", cst90, csosn900, csosn900}};
    const auto situation = std::ranges::find(kSituations, row.AsString("CST_ICMS"), &Situation::code);
    // A code outside the table leaves the whole ICMS group as it came, origin included.
    if (situation == std::end(kSituations))
        return;

    TICMS& icms = item.Imposto.ICMS;
    icms.modBC = dbiValorOperacao;
    icms.orig = OriginOf(row, parties, context);
    if (parties.SimplesEmitter())
        icms.CSOSN = parties.EmitterUF() == "PA" ? situation->simplesInPara : situation->simples;
    else
        icms.CST = situation->normal;

    // Under CST 60 the tax was withheld earlier, so no rate, base or value is filled in, unless
    // the goods leave Rio Grande do Norte.
    if (situation->normal != cst60)
        ChargeIcms(item, EffectiveIcmsRate(AmountOf(row, parties.IcmsRateColumn()), row, parties));
    else if (parties.EmitterUF() == "RN" && !parties.InState())
        TaxGoodsLeavingTheState(item, row, parties);
    // Must come after the situation is set, since it may change the CST. A rate above zero needs
    // code "00", so this never meets goods that were taxed anew just above.
    if (const Currency rate = SubstitutionRate(row, parties); rate > 0)
        WithholdSubstitution(item, rate);
}

void FillIpi(TIPI& ipi, const Row& row, Currency value) {
    if (row.AsString("CST_IPI") != "50")
        return;
    const Currency rate = AmountOf(row, "IPI");
    // The whole group is replaced, so members not named here return to their defaults.
    ipi = {.cEnq = "999", .CST = ipi50, .vBC = value, .pIPI = rate.Rounded(2), .vIPI = Tax(value, rate)};
}

/// PIS and COFINS follow one rule, and their groups begin alike: situation, base, rate, value.
template <typename Group, typename Situation>
Group Contribution(std::string_view code, Currency rate, Currency value, Situation taxed, Situation singlePhase,
                   Situation other) {
    if (code == "01")
        return {taxed, value, rate.Rounded(2), Tax(value, rate)};
    // The base is given without rate or tax, which keep their defaults.
    if (code == "04")
        return {singlePhase, value};
    if (code == "99")
        return {other};
    // An unknown code yields an empty group, which also overwrites whatever the item held before.
    return {};
}

} // namespace

Currency SubstitutionRate(const Row& row, const Parties& parties) {
    // The emitter's state plays no part: a person in Rio Grande do Norte has the tax withheld on
    // sales from inside and outside it.
    const bool withheld = row.AsString("CST_ICMS") == "00" && platform::EqualsNoCase(parties.RecipientUF(), "RN") &&
                          !parties.CompanyRecipient() && !parties.SimplesEmitter();
    return withheld ? kPersonSubstitutionRate : 0;
}

void FillTaxes(TDetCollectionItem& item, const Row& row, const Parties& parties, const IssueContext& context) {
    const Currency value = item.Prod.vProd;
    FillIcms(item, row, parties, context);
    FillIpi(item.Imposto.IPI, row, value);
    // Each contribution has its own code and rate, so PIS may be taxed while COFINS is not.
    item.Imposto.PIS = Contribution<TPIS>(row.AsString("CST_PIS"), AmountOf(row, "PIS"), value, pis01, pis04, pis99);
    item.Imposto.COFINS =
        Contribution<TCOFINS>(row.AsString("CST_COFINS"), AmountOf(row, "COFINS"), value, cof01, cof04, cof99);
}

} // namespace emissor::desk
