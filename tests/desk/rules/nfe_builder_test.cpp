/*
 * Builds notes from the sample sale and compares chosen fields with literal texts. A test changes
 * the emitter, order, item rows, choices or context of a SampleSale, and its Note() then runs the
 * builder on the rows as they stand. Table tests start each case from a new sale, so no change
 * leaks into the next; other tests go on changing one sale, so the order of their steps matters.
 * Amounts turns the money fields into one line of text, which lets a single comparison cover
 * several fields.
 */
#include "desk/rules/sample_sale.h"
#include "support/raised.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::desk {
namespace {

using namespace core;

// Put in place of the sample order's CNPJ, this CPF turns the buyer from a company into a person,
// which changes both the rate column used and the substitution tax.
constexpr const char* kPerson = "CPF_CNPJ=123.456.789-09";

// ToText(2) alone would hide a third decimal, so each amount is first checked to be already
// rounded to cents. That check does not stop the test: the text is still built and compared.
std::string Amounts(std::initializer_list<Currency> amounts) {
    std::vector<std::string> texts;
    for (const Currency amount : amounts) {
        EXPECT_EQ(amount, amount.Rounded(2));
        texts.push_back(amount.ToText(2));
    }
    return platform::Join(texts, " ");
}

TEST(NFeBuilder, DecidesTheIcmsOfAnItem) {
    struct Case {
        const char* emitter;
        std::string order;
        const char* item;
        /// CFOP, origin, CST or CSOSN | base, rate, ICMS | ST base, ST | the note's value
        const char* expected;
    };
    const std::string personInCeara = std::string(kPerson) + ";UF=CE";
    // The item's four rates differ (17 and 18 inside the state, 11 and 19 outside, company before
    // person), so the rate in a result tells which column was read. Two 50,00 saddles make 100,00.
    // When 5.1 % is taken out, the unit price becomes 47,58, the base 95,16, the ICMS at 18 %
    // 17,13 and the tax withheld 4,85, so the note ends a cent above 100,00. The lower-case "rn"
    // still counts as the emitter's own state.
    const Case cases[] = {
        {"", "UF=rn", "", "5102 0 00 | 100.00 17.00 17.00 | 0.00 0.00 | 100.00"},
        {"", "", "ORIGEM_PRODUTO=1", "5102 1 00 | 100.00 17.00 17.00 | 0.00 0.00 | 100.00"},
        {"", "", "ICMS_DUF_CNPJ=0;ORIGEM_PRODUTO=8", "5102 0 00 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"", "UF=CE", "", "6404 0 00 | 100.00 11.00 11.00 | 0.00 0.00 | 100.00"},
        {"", personInCeara, "ORIGEM_PRODUTO=3", "6404 3 00 | 100.00 19.00 19.00 | 0.00 0.00 | 100.00"},
        {"", "UF=CE", "ORIGEM_PRODUTO=2", "6404 2 00 | 100.00 4.00 4.00 | 0.00 0.00 | 100.00"},

        // To a person in Rio Grande do Norte, 5.1 % is taken out of the price and withheld.
        {"", kPerson, "", "5102 0 10 | 95.16 18.00 17.13 | 95.16 4.85 | 100.01"},
        {"UF=PB", kPerson, "", "6404 0 00 | 95.16 19.00 18.08 | 95.16 4.85 | 100.01"},
        {"", kPerson, "CST_ICMS=90", "5102 0 90 | 100.00 18.00 18.00 | 0.00 0.00 | 100.00"},

        // Goods already taxed by substitution are taxed anew only when they leave Rio Grande do Norte.
        {"", kPerson, "CST_ICMS=60", "5102 0 60 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"UF=PB", "UF=CE", "CST_ICMS=60", "6404 0 60 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"", "UF=CE", "CST_ICMS=60", "6102 0 00 | 100.00 12.00 12.00 | 0.00 0.00 | 100.00"},
        {"", personInCeara, "CST_ICMS=60;CFOP_FORA_UF=6403", "6403 0 00 | 100.00 17.00 17.00 | 0.00 0.00 | 100.00"},
        {"", "UF=CE", "CST_ICMS=60;ORIGEM_PRODUTO=7", "6102 7 00 | 100.00 4.00 4.00 | 0.00 0.00 | 100.00"},

        {"SIMPLES=SIM", kPerson, "", "5102 0 101 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"SIMPLES=SIM", "UF=CE", "CST_ICMS=60;ORIGEM_PRODUTO=1", "6102 1 201 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"SIMPLES=SIM;UF=PA", "", "", "6404 0 202 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"SIMPLES=SIM;UF=PA", "", "CST_ICMS=60", "6404 0 202 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},
        {"SIMPLES=SIM;UF=PA", "", "CST_ICMS=90", "6404 0 900 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},

        {"", "", "CST_ICMS=40;ORIGEM_PRODUTO=2", "5102 0 00 | 0.00 0.00 0.00 | 0.00 0.00 | 100.00"},

        // This emitter resells its imports as bought in Brazil.
        {"CNPJ=9.9", "", "ORIGEM_PRODUTO=1", "5102 2 00 | 100.00 17.00 17.00 | 0.00 0.00 | 100.00"},
        {"CNPJ=9.9", "", "ORIGEM_PRODUTO=1;CST_ICMS=90", "5102 1 90 | 100.00 17.00 17.00 | 0.00 0.00 | 100.00"},
    };
    for (const Case& one : cases) {
        SampleSale sale;
        // Set for all cases, but it matches only an emitter whose CNPJ has the digits 99. "9.9"
        // matches, so punctuation is left out of the comparison.
        sale.context.origin2EmitterCNPJs = {"99"};
        Change(sale.emitter, one.emitter);
        Change(sale.order, one.order);
        Change(sale.items, one.item);
        const TNFe nfe = sale.Note();
        const TICMS& icms = nfe.Det[0].Imposto.ICMS;
        // The emitter's regime decides which of the two code fields is meaningful: CSOSN under
        // Simples Nacional, CST otherwise.
        const auto situation =
            nfe.Emit.CRT == crtSimplesNacional ? CSOSNIcmsToCode(icms.CSOSN) : CSTIcmsToCode(icms.CST);
        EXPECT_EQ(fmt::format("{} {} {} | {} | {} | {}", nfe.Det[0].Prod.CFOP, static_cast<int>(icms.orig), situation,
                              Amounts({icms.vBC, icms.pICMS, icms.vICMS}), Amounts({icms.vBCST, icms.vICMSST}),
                              Amounts({nfe.Total.ICMSTot.vNF})),
                  one.expected)
            << one.emitter << " / " << one.order << " / " << one.item;
    }
}

TEST(NFeBuilder, PricesAnItem) {
    struct Case {
        const char* item;
        IssueChoices choices;
        /// Unit price, discount, item value, IPI, the note's value
        const char* expected;
    };
    // CAT is a percentage of the price: 80 % of 50,00 is 40,00, while -5 leaves the price alone.
    // Half a cent goes to the even cent, so 1.005 gives 1,00 and 1.015 gives 1,02. An IPI rate is
    // taken out of the price even when CST 53 then charges none, as the last case shows. The
    // discount is reckoned on the full 100,00, not on the reduced price: 90,92 less 10,00 is
    // 80,92, and 10 % IPI on that is 8,09.
    const Case cases[] = {
        {"", {.emitterCAT = true}, "40.00 0.00 80.00 0.00 80.00"},
        {"CAT=-5", {.emitterCAT = true}, "50.00 0.00 100.00 0.00 100.00"},
        {"", {.branchNote = true, .emitterCAT = true}, "18.00 0.00 36.00 0.00 36.00"},
        {"", {.discountPercent = 10}, "50.00 10.00 90.00 0.00 90.00"},
        {"VALOR_UNITARIO=1.005", {}, "1.00 0.00 2.00 0.00 2.00"},
        {"VALOR_UNITARIO=1.015", {}, "1.02 0.00 2.04 0.00 2.04"},
        {"CST_IPI=50;IPI=10", {}, "45.46 0.00 90.92 9.09 100.01"},
        {"CST_IPI=50;IPI=10;QUANTIDADE=10", {}, "45.45 0.00 454.50 45.45 499.95"},
        {"CST_IPI=50;IPI=10", {.discountPercent = 10}, "45.46 10.00 80.92 8.09 89.01"},
        {"IPI=10", {}, "45.46 0.00 90.92 0.00 90.92"},
    };
    for (const Case& one : cases) {
        SampleSale sale;
        Change(sale.items, one.item);
        sale.choices = one.choices;
        const TNFe nfe = sale.Note();
        const TICMSTot& totals = nfe.Total.ICMSTot;
        // The item value is already net of the discount, so the note's value is vProd plus vIPI
        // and vDesc must not be subtracted again.
        EXPECT_EQ(Amounts({Currency::FromDouble(nfe.Det[0].Prod.vUnTrib), totals.vDesc, totals.vProd, totals.vIPI,
                           totals.vNF}),
                  one.expected)
            << one.item;
    }
}

TEST(NFeBuilder, TakesPisAndCofinsEachByItsOwnCode) {
    SampleSale sale;
    sale.AddItem("CST_PIS=04;CST_COFINS=99");
    sale.AddItem("CST_PIS=99;CST_COFINS=04");
    sale.AddItem("CST_PIS=06");
    std::vector<std::string> groups;
    for (const TNFe nfe = sale.Note(); const auto& item : nfe.Det) {
        const auto& [pis, cofins] = std::tie(item.Imposto.PIS, item.Imposto.COFINS);
        groups.push_back(CstPisToCode(pis.CST) + " " + Amounts({pis.vBC, pis.pPIS, pis.vPIS}) + " | " +
                         CstCofinsToCode(cofins.CST) + " " +
                         Amounts({cofins.vBC, cofins.pCOFINS, cofins.vCOFINS, item.Imposto.vTotTrib}));
    }
    // Code 04 keeps the base with a zero rate, 99 clears the base too, and 06 comes out as 01 with
    // nothing in it. The last figure adds up the item's taxes: 17,00 + 1,65 + 7,60 = 26,25 for the
    // first item, and 24,60 for the last, which has no PIS.
    EXPECT_THAT(groups, testing::ElementsAre("01 100.00 1.65 1.65 | 01 100.00 7.60 7.60 26.25",
                                             "04 100.00 0.00 0.00 | 99 0.00 0.00 0.00 17.00",
                                             "99 0.00 0.00 0.00 | 04 100.00 0.00 0.00 17.00",
                                             "01 0.00 0.00 0.00 | 01 100.00 7.60 7.60 24.60"));
}

TEST(NFeBuilder, TotalsAreTheSumsOfTheRoundedItems) {
    SampleSale sale;
    Change(sale.order, "UF=CE");
    // Sold to Ceará under CST 60, each tube is taxed anew at 12 %. At 10,04 the rounding shows in
    // PIS and COFINS as well: 0,17 and 0,76 an item add up to 0,51 and 2,28, where the rates on
    // 30,12 would give 0,50 and 2,29.
    const char* tube = "CST_ICMS=60;QUANTIDADE=1;VALOR_UNITARIO=10.04";
    Change(sale.items, tube);
    sale.AddItem(tube);
    sale.AddItem(tube);
    const TICMSTot totals = sale.Note().Total.ICMSTot;
    // 12 % of each is 1,2048, and of their sum 3,6144.
    EXPECT_EQ(Amounts({totals.vBC, totals.vICMS, totals.vPIS, totals.vCOFINS, totals.vTotTrib}),
              "30.12 3.60 0.51 2.28 6.39");
}

TEST(NFeBuilder, NamesProductsByTheirCodeRange) {
    SampleSale sale;
    // Changes the first item while it is still the last row; after an AddItem the same call would
    // reach the new one.
    Change(sale.items, "CODIGO=4999999");
    sale.AddItem("CODIGO=5000000");
    sale.AddItem("CODIGO=12000000;NOME=TRANSMISSÃO COMPLETA PARA MOTO");
    const TNFe nfe = sale.Note();
    EXPECT_EQ(nfe.Det[0].Prod.xProd, "SELIM-MOLAS-PT");
    // From code 5000000 on, the maker joins the name and a mark in brackets follows. The text is
    // cut to 38 characters before the five of the mark and filled with blanks to 43, "Ã" counting
    // as one character.
    EXPECT_EQ(nfe.Det[1].Prod.xProd, fmt::format("{:43}", "SELIM-MOLAS-CONFORTO-PT(P50)"));
    EXPECT_EQ(nfe.Det[2].Prod.xProd, "TRANSMISSÃO COMPLETA PARA MOTO-MOLAS-C(P90)");
    EXPECT_EQ(nfe.Det[2].Prod.nItem, 3);
    // The product code on the note is CODIGO_REFERENCIA, not the CODIGO that picks the range.
    EXPECT_EQ(nfe.Det[2].Prod.cProd, "14");
}

TEST(NFeBuilder, RefusesAnItemOfQuantityZeroByName) {
    SampleSale sale;
    sale.AddItem("QUANTIDADE=0;NOME=PEDAL");
    // Items are counted from 1 in the message, and 104 is the code that AddItem copies from the
    // sample.
    EXPECT_EQ(test::Raised<EOrderError>([&] { sale.Note(); }), "O item 2 (104 - PEDAL) está com a quantidade zerada");
}

TEST(NFeBuilder, WritesTheRemarksThatEachStateAsksFor) {
    SampleSale sale;
    sale.choices.information = {"UM", "DOIS"};
    // With 25 % IPI taken out, 50,00 becomes 40,00: 30 pieces make 1.200,00 plus 300,00 of IPI.
    // The 1.500,00 in the remark therefore includes the IPI.
    sale.AddItem("CST_ICMS=60;CST_IPI=50;IPI=25;QUANTIDADE=30");
    sale.AddItem("CST_ICMS=40");
    EXPECT_EQ(sale.Note().InfAdic.infCpl, "UM. DOIS");

    Change(sale.order, "UF=CE");
    // The CST 40 item, also worth 100,00, is in neither sum.
    EXPECT_EQ(sale.Note().InfAdic.infCpl, "UM. DOIS - PRODUTOS TRIBUTADOS NOMALMENTE: 100,00. "
                                          "PRODUTOS COM ICMS JA RECOLHIDO POR SUBST. TRIB.: 1.500,00");

    // The order keeps UF=CE from the step above, so this is now a sale within Ceará. The items'
    // taxes are 26,25, 411,00 (IPI 300,00, PIS 19,80, COFINS 91,20) and 9,25, together 446,50,
    // which is 26,26 % of 1.700,00.
    Change(sale.emitter, "UF=CE");
    const TNFe nfe = sale.Note();
    EXPECT_EQ(nfe.InfAdic.infCpl,
              "UM. DOIS - Total aproximado de tributos federais, estaduais e municipais: R$ 446,50 (26,26%)");
    // For this emitter the estimate stands only in the remark; the tax fields of the item and the
    // totals stay zero.
    EXPECT_EQ(Amounts({nfe.Det[0].Imposto.vTotTrib, nfe.Total.ICMSTot.vTotTrib}), "0.00 0.00");
}

TEST(NFeBuilder, FillsTheHeadingFromThePartiesAndTheChoices) {
    SampleSale sale;
    // This replaces the whole of the sample's choices, so the number has to be given again.
    sale.choices = {.operationNature = "Venda a prazo",
                    .plate = "NNR-4821",
                    .plateUF = "RN",
                    .referencedKey = "2415",
                    .number = 4871,
                    .entryExitIndex = 1,
                    .purposeIndex = 3,
                    .freightIndex = 1,
                    .netWeight = *Currency::Parse("1.2345")};
    sale.context.portrait = false;
    TNFe nfe = sale.Note();
    EXPECT_EQ(std::tie(nfe.Ide.indPag, nfe.Ide.tpNF, nfe.Ide.finNFe, nfe.Ide.tpImp, nfe.Transp.modFrete),
              std::tuple(ipPrazo, tnEntrada, fnDevolucao, tiPaisagem, mfContaDestinatario));
    // An empty CEP becomes 0, while the emitter's loses its hyphen.
    EXPECT_EQ(std::tie(nfe.Ide.cUF, nfe.Ide.cNF, nfe.Emit.EnderEmit.CEP, nfe.Dest.EnderDest.CEP),
              std::tuple(24, 4871, 59031200, 0));
    // A referenced key of four digits adds no reference to the note.
    EXPECT_TRUE(nfe.Ide.NFref.empty());
    // The issue date drops the 14:30 of the context's clock.
    EXPECT_EQ(nfe.Ide.dEmi, TDateTime::From({2015, 3, 9}));
    EXPECT_EQ(nfe.Transp.veicTransp.placa + nfe.Transp.veicTransp.UF, "NNR4821RN");
    EXPECT_EQ(nfe.Transp.Vol.at(0).pesoL, Currency::Parse("1.234"));
    EXPECT_EQ(nfe.Dest.IE, "ISENTO");
    // House numbers are filled with zeros to four digits; a longer one, such as 104500 below, is
    // kept whole.
    EXPECT_EQ(nfe.Dest.EnderDest.nro, "0087");

    Change(sale.order, "NUMERO=104500;RG_IE=1.234.567 SSP");
    sale.choices.plate = "";
    nfe = sale.Note();
    EXPECT_EQ(nfe.Dest.EnderDest.nro, "104500");
    EXPECT_EQ(nfe.Dest.IE, "1234567");
    // Without a plate the note names no vehicle, whatever state the dialog offered.
    EXPECT_EQ(nfe.Transp.veicTransp.placa + nfe.Transp.veicTransp.UF, "");
}

} // namespace
} // namespace emissor::desk
