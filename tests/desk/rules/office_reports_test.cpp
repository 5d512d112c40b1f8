// The gap check, the sub-totals and the GNRE bases, from notes held in memory.
#include "desk/rules/gnre_bases.h"
#include "desk/rules/number_gaps.h"
#include "desk/rules/sub_totals.h"
#include "platform/text.h"

#include <gmock/gmock.h>

namespace emissor::desk {
namespace {

using core::Currency;

// The report puts a carriage return before each gap's first missing number. Between 13 and 17
// three numbers are missing, but only 14 is named. Empty and one-number lists have no neighbours
// to compare and give an empty text.
TEST(NumberGaps, GoByNumberWhateverTheOrderAndNameEachGapByItsFirstMissingNumber) {
    struct Case {
        std::vector<long long> numbers;
        const char* report;
    };
    const Case cases[] = {
        {{1, 2, 5, 6}, "\r3"},
        {{6, 5, 2, 1}, "\r3"}, // as the list stands after "Imprimir", by situation
        {{1, 2, 2, 3}, ""},    // the same number in another series misses none
        {{10, 12, 13, 17, 20}, "\r11\r14\r18"},
        {{7}, ""},
        {{}, ""},
    };
    for (const auto& [numbers, report] : cases)
        EXPECT_EQ(NumberGapReport(numbers), report) << testing::PrintToString(numbers);
}

// An item in whole reais. Here ipi is an amount to add to the value, not a rate, while rate is the
// ICMS percentage and may have a fraction. The defaults describe national goods taxed in full at
// 17 %, so a test names only what differs.
struct Item {
    const char* code;
    const char* name;
    const char* cfop;
    int value;
    int ipi;
    core::TCstPis pis = core::pis01;
    core::TOrigemMercadoria origin = core::oeNacional;
    core::TCSTIcms cst = core::cst00;
    double rate = 17;
};

// Fills just the fields that the reports under test need; whatever is not set here keeps the
// note's default. PIS and ICMS both take the item's value, without IPI, as their base.
core::TNFe NoteOf(std::initializer_list<Item> items, std::string remarks = {}) {
    core::TNFe nfe;
    nfe.InfAdic.infCpl = std::move(remarks);
    for (const Item& one : items) {
        auto& item = nfe.Det.NewItem();
        item.Prod.cProd = one.code;
        item.Prod.xProd = one.name;
        item.Prod.CFOP = one.cfop;
        item.Prod.vProd = one.value;
        item.Imposto.IPI.vIPI = one.ipi;
        item.Imposto.PIS = {.CST = one.pis, .vBC = one.value};
        item.Imposto.ICMS = {
            .orig = one.origin, .CST = one.cst, .vBC = one.value, .pICMS = Currency::FromDouble(one.rate)};
        // The tax follows from value and rate so that the two cannot disagree in a test: 200 at 17
        // % gives 34.
        item.Imposto.ICMS.vICMS = Currency::FromDouble(one.value * one.rate / 100);
    }
    return nfe;
}

// Stands in for the product lookup that the sub-totals are handed. Codes beginning with 1 are
// bicycles ("B") and with 2 motorcycles ("M"). Any other code goes through std::stoi, which throws
// std::invalid_argument when the text does not start with a number.
std::string Family(const std::string& code) {
    return code.starts_with("1") ? "B" : code.starts_with("2") ? "M" : std::to_string(std::stoi(code));
}

// The message separates its lines with carriage returns. Blank lines survive the split, so tests
// see them as empty strings.
std::vector<std::string> Lines(const SubTotals& totals) {
    return platform::Split(totals.Message(), '\r');
}

// The family lines include IPI: 100 + 10 gives 110,00 and 300 + 30 gives 330,00. The PIS/COFINS
// lines leave it out, so code 01 has 100 + 50 = 150,00.
TEST(SubTotals, EachItemCountsByItsFamilyTheDestinationAndTheRecipient) {
    SubTotals totals;
    const core::TNFe mixed = NoteOf({{"101", "PNEU 26", "5102", 100, 10}, {"201", "CAPACETE", "5102", 50, 0}});
    totals.Add({mixed, "RN", "J"}, Family);
    const core::TNFe person = NoteOf({{"106", "BICICLETA", "6102", 300, 30, core::pis02}});
    totals.Add({person, "CE", "F"}, Family);
    // Without a recipient type the 7,00 is missing from the four MOTOS lines, yet it still counts
    // under PIS code 04. The sale under code 02 is the opposite case: it is in the family lines
    // and has no PIS line.
    const core::TNFe nobody = NoteOf({{"202", "CAMARA", "5102", 7, 0, core::pis04}});
    totals.Add({nobody, "RN", ""}, Family);

    // The whole message is compared in order, including the blank line that follows the
    // motorcycles but not the bicycles.
    EXPECT_THAT(Lines(totals),
                testing::ElementsAre("BICICLETAS:", "Dentro UF(CPF): 0,00", "Dentro UF(CNPJ): 110,00",
                                     "Fora UF(CPF): 330,00", "Fora UF(CNPJ): 0,00", std::string(28, '-'),
                                     "MOTOS:", "Dentro UF(CPF): 0,00", "Dentro UF(CNPJ): 50,00", "Fora UF(CPF): 0,00",
                                     "Fora UF(CNPJ): 0,00", "", std::string(28, '-'), "Base PIS/COFINS 01: 150,00",
                                     "Base PIS/COFINS 04: 7,00", "Valor Produto 01: 150,00", "Valor Produto 04: 7,00",
                                     std::string(28, '-'), "Venda 60/6404 como 00/6102: 0,00",
                                     "Base de Cálculo 60/6404 como 00/6102: 0,00", "ICMS 60/6404 como 00/6102: 0,00",
                                     std::string(28, '-'), "Vendas Internas (Importados): 0,00"));
}

TEST(SubTotals, ImportsAndGoodsResoldAsTaxedInFullNeedTheirCodesAndRemark) {
    const char* remark = "Pedido 12. OBS:ICMS DESTACADO PARA FINS DE CREDITO DO ADQUIRENTE";
    SubTotals totals;
    // Only the directly imported chain counts, with its IPI: 40 + 4 = 44,00. The pedal, foreign
    // goods bought in Brazil, stays out.
    const core::TNFe imported =
        NoteOf({{"103", "CORRENTE", "5102", 40, 4, core::pis01, core::oeEstrangeiraImportacaoDireta},
                {"105", "PEDAL", "5102", 20, 0, core::pis01, core::oeEstrangeiraAdquiridaBrasil}});
    totals.Add({imported, "RN", "J"}, Family);
    // The remark is recognised even though other text comes before it.
    const core::TNFe resold = NoteOf({{"104", "SELIM", "6102", 200, 0}}, remark);
    totals.Add({resold, "CE", "J"}, Family);
    // The same product, CFOP and destination without the remark must add nothing, or the three
    // lines below would show 280,00, 280,00 and 47,60.
    const core::TNFe withoutRemark = NoteOf({{"104", "SELIM", "6102", 80, 0}});
    totals.Add({withoutRemark, "CE", "J"}, Family);

    const auto lines = Lines(totals);
    EXPECT_THAT(lines, testing::Contains("Vendas Internas (Importados): 44,00"));
    EXPECT_THAT(lines, testing::Contains("Venda 60/6404 como 00/6102: 200,00"));
    EXPECT_THAT(lines, testing::Contains("Base de Cálculo 60/6404 como 00/6102: 200,00"));
    EXPECT_THAT(lines, testing::Contains("ICMS 60/6404 como 00/6102: 34,00"));
}

TEST(SubTotals, AProductCodeThatIsNotANumberEndsTheRun) {
    SubTotals totals;
    const core::TNFe note = NoteOf({{"P00001", "PNEU", "5102", 1, 0}});
    // The exception comes from std::stoi in Family, and Add lets it through instead of skipping
    // the item.
    EXPECT_THROW(totals.Add({note, "RN", "J"}, Family), std::invalid_argument);
}

TEST(GnreBases, SplitTyresAndTubesFromPartsAtTwelveAndFourPercent) {
    // At 12 % the tyre's 100 and the saddle's 50 make 150; at 4 % there is only the tube's 30. The
    // pedal at 12.5 % belongs to neither rate, so its 70 must not turn up in any sum: the rate is
    // matched exactly, not rounded to 12.
    const core::TNFe note =
        NoteOf({{"101", "PNEU 26 X 1.95", "6102", 100, 0, core::pis01, core::oeNacional, core::cst00, 12},
                {"102", "CAMARA DE AR 26", "6102", 30, 0, core::pis01, core::oeNacional, core::cst00, 4},
                {"104", "SELIM", "6102", 50, 0, core::pis01, core::oeNacional, core::cst00, 12},
                {"105", "PEDAL", "6102", 70, 0, core::pis01, core::oeNacional, core::cst00, 12.5}});
    const GnreBases bases = SumGnreBases(note);
    EXPECT_EQ(bases.at12.total, 150);
    EXPECT_EQ(bases.at12.tyresAndTubes, 100);
    EXPECT_EQ(bases.at12.parts, 50);
    EXPECT_EQ(bases.at4.total, 30);
    EXPECT_EQ(bases.at4.tyresAndTubes, 30);
    EXPECT_EQ(bases.at4.parts, 0);
}

} // namespace
} // namespace emissor::desk
