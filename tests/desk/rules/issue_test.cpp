/*
 * Checks the rules around issuing a note: the information proposed for it, tax data changed on its
 * items, the complementary order made from an issued note, and the status word taken from a
 * reason. Most tests start from a SampleSale and alter it with Change, which works in place, so
 * every step builds on the state the earlier ones left. Where the outcome matters in the note
 * itself, the order is turned into a TNFe and read there.
 */
#include "desk/rules/complementary_note.h"
#include "desk/rules/issue_preparation.h"
#include "desk/rules/nfe_status.h"
#include "desk/rules/sample_sale.h"

#include <gmock/gmock.h>

namespace emissor::desk {
namespace {

using namespace core;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

TEST(IssuePreparation, ProposesTheLinesOfTheRegimeTheStateAndTheGoods) {
    SampleSale sale;
    // Computed anew at each call, so the same expression follows every change made to the sale.
    const auto lines = [&] { return ProposedInformation(sale.Between(), sale.items, "nfe@firma.example"); };
    const auto address = EndsWith("através do e-mail nfe@firma.example");
    Change(sale.order, "UF=CE");
    EXPECT_THAT(lines(), ElementsAre(address));

    sale.AddItem("CST_ICMS=60;NOME=CAMARA DE AR");
    EXPECT_THAT(lines(), ElementsAre(StartsWith("PIS/COFINS PAGO"), StartsWith("OBS:ICMS DESTACADO"), address));
    Change(sale.emitter, "SIMPLES=SIM");
    EXPECT_THAT(lines(), ElementsAre(StartsWith("DOCUMENTO EMITIDO POR ME"), StartsWith("NÃO GERA DIREITO"),
                                     StartsWith("OBS:ICMS POR SUBSTITUIÇÃO"), address));
    // The CST 60 item is still in the sale, yet with this pair of states and no SIMPLES only the
    // address line is left.
    Change(sale.order, "UF=RN");
    Change(sale.emitter, "SIMPLES=NÃO;UF=PB");
    EXPECT_THAT(lines(), ElementsAre(address));
}

TEST(IssuePreparation, ChangedTaxDataReachesEveryItemOfTheNote) {
    SampleSale sale;
    Change(sale.order, "UF=CE;CPF_CNPJ=12345678909");
    sale.AddItem("CST_ICMS=60");
    ApplyTaxChanges(
        sale.items, sale.Between(),
        {.cfop = "6910 - BONIFICAÇÃO", .cstICMS = "90 - OUTRAS", .cstPIS = "99 - X", .icmsRate = 7, .cofinsRate = 3});

    // The note is named in the loop's own initialiser so that it lives as long as the loop; Det is
    // a part of it.
    for (const TNFe nfe = sale.Note(); const auto& item : nfe.Det) {
        const TImposto& taxes = item.Imposto;
        // Only the code in front of the dash is kept from each choice. The 7 and the 3 are
        // amounts, not rates, which fits a base of 100 for each item.
        EXPECT_EQ(std::tie(item.Prod.CFOP, taxes.ICMS.CST, taxes.ICMS.vICMS, taxes.PIS.CST, taxes.COFINS.vCOFINS),
                  std::tuple("6910", cst90, 7, pis99, 3));
    }
    // The sale is to a person in another state, so the columns for companies and for sales within
    // the state must keep their values.
    EXPECT_THAT(ColumnTexts(sale.items, "ICMS_FUF_CNPJ"), ElementsAre("11", "11"));
    EXPECT_THAT(ColumnTexts(sale.items, "CFOP_DENTRO_UF"), ElementsAre("5102", "5102"));
}

TEST(ComplementaryNote, TaxesTheOriginalsValueAndRefersToIt) {
    SampleSale sale;
    Change(sale.order, "UF=CE;CEP=01310-100");
    sale.choices = {.transporter = "O PROPRIO", .plate = "NNR-4821", .freightIndex = 1, .volumes = 3, .grossWeight = 9};
    const TNFe original = sale.Note();
    DataSet issued = RowOf("NUMERO=4871;CHAVE=2415;TOTAL_NFE=1250.5;CFOP=6102");

    const auto [order, items, choices] = MakeComplementaryOrder(original, issued.Current(), sale.context.now);
    TNFe nfe;
    FillNFeFromOrder(nfe, {sale.emitter.Current(), order.Current()}, items, choices, sale.context);

    EXPECT_EQ(nfe.Ide.finNFe, fnComplementar);
    EXPECT_EQ(nfe.Ide.NFref.at(0).refNFe, "2415");
    // The postcode becomes a number and loses its leading zero: 01310-100 is 1310100. The house
    // number stays text and keeps its own.
    EXPECT_EQ(std::tie(nfe.Dest.CNPJCPF, nfe.Dest.IE, nfe.Dest.EnderDest.nro, nfe.Dest.EnderDest.CEP),
              std::tuple("11444777000161", "ISENTO", "0087", 1310100));
    // Freight, plate and volumes are carried over from the original, but the gross weight of 9 is
    // not.
    EXPECT_EQ(
        std::tie(nfe.Transp.modFrete, nfe.Transp.veicTransp.placa, nfe.Transp.Vol[0].qVol, nfe.Transp.Vol[0].pesoB),
        std::tuple(mfContaDestinatario, "NNR4821", 3, 0));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(std::tie(nfe.Det[0].Prod.CFOP, nfe.Det[0].Prod.NCM), std::tuple("6403", "87149500"));
    // Twelve per cent of the original's total: 1250.50 x 0.12 = 150.06.
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, Currency::Parse("150.06"));
    EXPECT_THAT(nfe.InfAdic.infCpl, StartsWith("NOTA FISCAL COMPLEMENTAR À NOTA FISCAL Nº 4871. NOTA EMITIDA"));

    // Only an interstate note has an ICMS that a complementary note may complete.
    EXPECT_TRUE(AllowsComplementaryNote(issued.Current()));
    // The cases sit on both edges of the range 6000 to 6999. An empty CFOP is refused without an
    // error.
    for (const auto& [cfop, allowed] :
         {std::pair{"5102", false}, {"5999", false}, {"6000", true}, {"6999", true}, {"7102", false}, {"", false}}) {
        Change(issued, std::string("CFOP=") + cfop);
        EXPECT_EQ(AllowsComplementaryNote(issued.Current()), allowed) << cfop;
    }
}

TEST(NFeStatus, FollowsTheWordsOfTheReason) {
    // Three of these reasons contain the word for authorised, so it cannot decide alone: a
    // rejection or a cancellation has to win over it. A rejection counts with or without its
    // accents.
    const std::pair<const char*, const char*> cases[] = {
        {"Autorizado o uso da NF-e", "AUTORIZADA"},
        {"Rejeicao: Duplicidade de NF-e", "REJEITADA"},
        {"REJEIÇÃO: Emissor não autorizado", "REJEITADA"},
        {"Cancelamento de NF-e autorizado", "CANCELADA"},
        {"Uso Denegado", "OUTRO"},
    };
    for (const auto& [reason, status] : cases)
        EXPECT_EQ(NFeStatusOfReason(reason), status) << reason;
}

} // namespace
} // namespace emissor::desk
