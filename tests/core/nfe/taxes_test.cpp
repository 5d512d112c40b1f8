// Which tax groups an item gets, and what stands in them.
#include "core/nfe/notes.h"

#include <gmock/gmock.h>

#include <functional>

namespace emissor::test {
namespace {

using namespace core;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(NFeTaxes, EachICMSSituationWritesItsOwnFields) {
    const std::string own = "vBC=200.00 pICMS=18.0000 vICMS=36.00";
    const std::string substitution = "pRedBCST=10.0000 vBCST=480.00 pICMSST=25.0000 vICMSST=84.00";
    // Ends with the bracket that closes the group, so a case that uses it must have it last and
    // add no bracket.
    const std::string relief = " vICMSDeson=7.00 motDesICMS=9)";
    // The layout decides the decimals of a rate: pICMS is 18.00 in 2.00 and 18.0000 in 3.10.
    // pMVAST is the exception in ICMS90, with 140.13 against 140.1250 in the other groups. Order
    // matters too, as ICMS90 has pRedBC after vBC and ICMS20 before it. Situations 41 and 50 share
    // the ICMS40 group.
    const std::tuple<double, TCSTIcms, std::string> cases[] = {
        {2.00, cst00, "ICMS00(orig=2 CST=00 modBC=1 vBC=200.00 pICMS=18.00 vICMS=36.00)"},
        {3.10, cst10, "ICMS10(orig=2 CST=10 modBC=1 " + own + " modBCST=5 pMVAST=140.1250 " + substitution + ")"},
        {3.10, cst20, "ICMS20(orig=2 CST=20 modBC=1 pRedBC=33.3333 " + own + relief},
        {3.10, cst30, "ICMS30(orig=2 CST=30 modBCST=5 pMVAST=140.1250 " + substitution + relief},
        {2.00, cst50, "ICMS40(orig=2 CST=50 vICMS=36.00 motDesICMS=9)"},
        {3.10, cst41, "ICMS40(orig=2 CST=41" + relief},
        {3.10, cst51,
         "ICMS51(orig=2 CST=51 modBC=1 pRedBC=33.3333 vBC=200.00 pICMS=18.0000 vICMSOp=37.00 pDif=100.0000 "
         "vICMSDif=38.00 vICMS=36.00)"},
        {3.10, cst60, "ICMS60(orig=2 CST=60)"},
        {3.10, cst70,
         "ICMS70(orig=2 CST=70 modBC=1 pRedBC=33.3333 " + own + " modBCST=5 pMVAST=140.1250 " + substitution + relief},
        {3.10, cst90,
         "ICMS90(orig=2 CST=90 modBC=1 vBC=200.00 pRedBC=33.3333 pICMS=18.0000 vICMS=36.00 modBCST=5 pMVAST=140.13 " +
             substitution + relief},
    };
    for (const auto& [layout, situation, expected] : cases) {
        TNFe note = SampleNote({.layout = layout, .items = 1});
        // Under this CRT the items are classified by CST and not by CSOSN, so the situation given
        // to FullICMS chooses the group.
        note.Emit.CRT = crtSimplesExcessoReceita;
        note.Det[0].Imposto.ICMS = FullICMS(situation);
        const Written written = Write(note);
        EXPECT_EQ(written.Group("ICMS"), expected);
        // FullICMS fills fields that most of these groups do not have. They must be passed over
        // silently: for situation 60 only orig and CST are left, and still no alert is expected.
        EXPECT_THAT(written.alerts, IsEmpty());
    }
}

TEST(NFeTaxes, SharedAndPassedOnICMSAreToldByTheirValues) {
    // The values, not the situation alone, choose the group. Situation 41 with any vBCSTRet other
    // than zero, here even -1, becomes cstRep41, while without it the item stays in ICMS40.
    // Situations 10 and 90 turn into the shared forms once UFST is given, with or without pBCOp.
    const std::tuple<TICMS, TCSTIcms, const char*> cases[] = {
        {{.CST = cst41, .vBCSTRet = -1}, cstRep41, "ICMSST"},
        {{.CST = cst41}, cst41, "ICMS40"},
        {{.CST = cstRep41}, cstRep41, "ICMSST"},
        {{.CST = cst10, .UFST = "SP"}, cstPart10, "ICMSPart"},
        {{.CST = cst90, .UFST = "SP", .pBCOp = 10}, cstPart90, "ICMSPart"},
    };
    for (const auto& [icms, settled, group] : cases) {
        TNFe note = SampleNote({.items = 1});
        note.Det[0].Imposto.ICMS = icms;
        const Written written = Write(note);
        EXPECT_EQ(written.Count(group), 1);
        // Writing settles the situation in the caller's note as well, so a note can hold another
        // CST after Write than before. Reading the XML back must reach the same value.
        EXPECT_EQ(note.Det[0].Imposto.ICMS.CST, settled);
        EXPECT_EQ(ReadNote(written.xml).Det[0].Imposto.ICMS.CST, settled);
    }
}

TEST(NFeTaxes, AnExemptItemsICMSIsLeftOutOfLayout310WithAnAlert) {
    TNFe note = SampleNote({.items = 1});
    // In layout 3.10 the group has no vICMS for this item. The 5.00 must not vanish unnoticed,
    // hence the alert with the id and tag of the field.
    note.Det[0].Imposto.ICMS = {.CST = cst40, .vICMS = 5};
    const Written written = Write(note);
    EXPECT_EQ(written.Group("ICMS40"), "orig=0 CST=40");
    EXPECT_THAT(written.alerts, ElementsAre("N17/vICMS: Valor omitido: não previsto no leiaute 3.10"));
}

TEST(NFeTaxes, OptionalGroupsAppearOnlyWhenTheItemCallsForThem) {
    // Each case changes one thing in a note with a single item and looks at one group. A CFOP that
    // starts with 3 marks an import, and that alone brings in an II group of zeros. The COFINS
    // values 1 to 6 are all different, so the expected 6, 5 and 3 show which fields the quantity
    // form takes and that the rate fields stay out.
    const struct {
        int model;
        std::function<void(TDetCollectionItem&)> change;
        const char* group;
        const char* expected;
    } cases[] = {
        {55, [](auto& i) { i.Imposto.IPI = {}; }, "IPI", ""},
        {55, [](auto& i) { i.Imposto.IPI = {.CST = ipi52}; }, "IPI", "cEnq=999 IPINT(CST=52)"},
        {55, [](auto& i) { i.Prod.CFOP = "3102"; }, "II", "vBC=0.00 vDespAdu=0.00 vII=0.00 vIOF=0.00"},
        {55, [](auto& i) { i.Imposto.PIS = {.CST = pis99}; }, "PIS", "PISOutr(CST=99 vBC=0.00 pPIS=0.0000 vPIS=0.00)"},
        {55, [](auto& i) { i.Imposto.COFINS = {cof03, 1, 2, 3, 4, 5, 6}; }, "COFINS",
         "COFINSQtde(CST=03 qBCProd=6.0000 vAliqProd=5.0000 vCOFINS=3.00)"},
        {55, [](auto& i) { i.Imposto.PISST.vPIS = 1; }, "PISST", ""},
        {55, [](auto& i) { i.Imposto.ISSQN = {.cMunFG = 3550308, .cListServ = "14.01"}; }, "ICMS", ""},
        {65, [](auto& i) { i.Imposto.PIS = {}; }, "PIS", ""},
        {65, [](auto& i) { i.Imposto.PIS = {.CST = pis07}; }, "PIS", "PISNT(CST=07)"},
    };
    for (const auto& c : cases) {
        TNFe note = SampleNote({.model = c.model, .items = 1});
        c.change(note.Det[0]);
        EXPECT_EQ(Write(note).Group(c.group), c.expected) << c.group;
    }

    // The table above shows that ipi52 gets an IPI group by default; with this option off, the
    // same situation gets none.
    TNFe untaxed = SampleNote({.items = 1});
    untaxed.Det[0].Imposto.IPI.CST = ipi52;
    EXPECT_EQ(Write(untaxed, {.GerarTagIPIparaNaoTributado = false}).Count("IPI"), 0);
}

TEST(NFeTaxes, ATaxLeviedBothByRateAndByQuantityIsAlerted) {
    TNFe note = SampleNote({.items = 1});
    TImposto& taxes = note.Det[0].Imposto;
    // The sample's IPI is already levied by rate, so one quantity is enough to give it both forms.
    // PISST is given both here from scratch, and COFINS needs situation 99, whose group can take
    // either form.
    taxes.IPI.qUnid = 5;
    taxes.PISST = {.vBc = 100, .qBCProd = 10};
    taxes.COFINS.CST = cof99;
    taxes.COFINS.qBCProd = 10;
    const Written written = Write(note);
    EXPECT_THAT(
        written.alerts,
        ElementsAre(
            "O07/IPITrib: As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>",
            HasSubstr("R01/PISST: As TAG <vBC> e <pPIS> não"),
            HasSubstr("S05/COFINSOutr: As TAG <vBC> e <pCOFINS> não")));
    // The alert does not stop the writing: for IPI and COFINS the quantity form is the one that
    // must stand in the XML.
    EXPECT_THAT(written.Group("IPITrib"), HasSubstr("qUnid=5.0000"));
    EXPECT_THAT(written.Group("COFINSOutr"), HasSubstr("qBCProd=10.0000"));
    EXPECT_EQ(written.Count("PISST"), 2);
}

} // namespace
} // namespace emissor::test
