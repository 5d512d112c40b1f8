/*
 * Follows orders from the database to finished notes. The first tests check how filters choose
 * orders and which products count in their totals, then an order's items and weight, on both
 * roads. The last one builds a note for each pair of emitter and order and validates it against
 * the official schema, adding a complementary note for the interstate company's order.
 */
#include "core/identifiers.h"
#include "desk/data/emitters.h"
#include "desk/data/host.h"
#include "desk/data/orders.h"
#include "desk/data/tax_codes.h"
#include "desk/rules/complementary_note.h"
#include "desk/rules/nfe_builder.h"
#include "fixtures/sample_note.h"
#include "support/judges.h"

namespace emissor::desk {
namespace {

using namespace std::chrono_literals;
using core::TDateTime;
using testing::ElementsAre;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// Both ends carry the present time of day, though the filter is meant to cover the whole day.
OrderFilter Today() {
    return {.emitterEntry = "TESSALY | FIRMA",
            .distributionCentre = "TESSALY",
            .from = TDateTime::Now(),
            .to = TDateTime::Now()};
}

TEST_P(OnBothRoads, OrdersAreFilteredByNumberSellerDateAndProductLine) {
    const auto column = [&](const OrderFilter& filter, std::string_view name = "PEDIDO") {
        return ColumnTexts(QueryOrders(database, filter), name);
    };
    OrderFilter filter = Today();
    EXPECT_EQ(column(filter).size(), sandbox::orders::kCount);
    // From here on the filter accumulates: a condition set in one step still holds in the next
    // unless it is overwritten.
    filter.sellerEntry = "0007 - ANA PAULA MEDEIROS";
    filter.from = filter.to - 30 * 24h;
    EXPECT_THAT(column(filter), UnorderedElementsAre("995", "1002", "1004", "1005", "1011"));
    // Asking for an order by number doesn't lift the other conditions, so a settled order still
    // yields nothing.
    filter.order = 990;
    EXPECT_THAT(column(filter), ElementsAre()) << "it is settled";

    filter.order = sandbox::orders::kInterstateCompany;
    EXPECT_THAT(column(filter, "TOTAL"), ElementsAre("4987.2"));
    // The order stays listed but its total falls by 699, from 4987.2 to 4288.2, so the
    // distribution centre decides which products are summed.
    filter.distributionCentre = "MOSSORO";
    EXPECT_THAT(column(filter, "TOTAL"), ElementsAre("4288.2")) << "without the reference code 5000205";

    // Gives the two products different lines, so that the totals below tell which of them was
    // counted.
    ExecuteTogether(database, {{"update produtos set cd = 'COMERCIAL' where codigo = 201"},
                               {"update produtos set cd = 'IMPORTADORA' where codigo = 204"}});
    // The key is the part after the bar in emitterEntry, FIRMA, and restricts the total to the
    // line COMERCIAL.
    filter.productCDByEmitter = {{"FIRMA", "COMERCIAL"}};
    EXPECT_THAT(column(filter, "TOTAL"), ElementsAre("2240"));
    // The map still sends FIRMA to COMERCIAL, yet with IMPORTADORA before the bar the total is
    // that of the other line.
    filter.emitterEntry = "IMPORTADORA | FIRMA";
    EXPECT_THAT(column(filter, "TOTAL"), ElementsAre("730"));
}

TEST_P(OnBothRoads, AnOrderHasItsItemsByNameAndAWeight) {
    EXPECT_THAT(ColumnTexts(LoadOrderProducts(database, sandbox::orders::kInStatePerson), "NOME"),
                ElementsAre("BICICLETA ARO 26", "CAMARA DE AR 26", "CAPACETE FECHADO"));
    // The sum is 17.33, with one weight counted twice, so quantities must enter the result.
    EXPECT_DOUBLE_EQ(OrderWeight(database, sandbox::orders::kInStatePerson), 15.5 + 1.45 + 2 * 0.190);
}

TEST(TaxCodeLists, OfferTheCfopsOfTheOperation) {
    const EmptyHost host;
    sandbox::CreateSupportDatabase(host.folder.Path("support.fdb"));
    TQorIBDatabase support({.DatabaseName = host.folder.Path("support.fdb"), .Params = {"user_name=SYSDBA"}});
    using testing::AllOf, testing::Each, testing::Not, testing::IsEmpty;
    // A CFOP begins with 5 for an exit within the state and with 6 for one to another state.
    // Each() also holds for an empty list, hence the Not(IsEmpty()).
    EXPECT_THAT(ReadTaxCodeLists(support, false, true).cfop, AllOf(Not(IsEmpty()), Each(StartsWith("5"))));
    EXPECT_THAT(ReadTaxCodeLists(support, false, false).cfop, AllOf(Not(IsEmpty()), Each(StartsWith("6"))));
    const TaxCodeLists entry = ReadTaxCodeLists(support, true, false);
    EXPECT_EQ(entry.cfop.size(), 4);
    EXPECT_EQ(entry.ipi.front(), "50 - SAÍDA TRIBUTADA");
}

// The writer objects to any wrong check digit, so this also vouches for the sandbox's made-up firms.
TEST(SandboxOrders, EachMakesANoteAndAComplementaryOneThatPassTheOfficialSchema) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    Host host(Road::Direct);
    // Fills, signs with a placeholder and validates one note, then returns it, because the
    // complementary note is derived from the original. The signature must be added before the note
    // is written out, or the validated text would lack it.
    const auto check = [](const Parties& parties, const DataSet& items, const IssueChoices& choices) {
        core::TNFe nfe;
        FillNFeFromOrder(nfe, parties, items, choices, {.now = TDateTime::Now(), .hostVersion = "1.0"});
        EXPECT_TRUE(core::IsValidStateRegistration(nfe.Dest.IE, nfe.Dest.EnderDest.UF));
        test::AddPlaceholderSignature(nfe);
        EXPECT_TRUE(test::PassesSchema(test::WriteNote(nfe), "nfe_v2.00.xsd"));
        return nfe;
    };
    const DataSet orders = QueryOrders(host.database, Today());
    for (const DataSet emitters = QueryEmitters(host.database); const Row emitter : emitters)
        for (const Row order : orders) {
            SCOPED_TRACE(emitter.AsString("RAZAO") + ", " + order.AsString("PEDIDO"));
            const core::TNFe nfe = check({emitter, order}, LoadOrderProducts(host.database, order.AsInteger("PEDIDO")),
                                         {.operationNature = "VENDA",
                                          .transporter = sandbox::kDriverName,
                                          .plate = sandbox::kTruckPlate,
                                          .plateUF = "RN",
                                          .transporterDocument = sandbox::kDriverCPF,
                                          .number = 1});
            // The remaining steps apply to one order per emitter; the others end with their own
            // note.
            if (order.AsInteger("PEDIDO") != sandbox::orders::kInterstateCompany)
                continue;
            DataSet issued(std::vector<platform::Field>{{"NUMERO"}, {"CHAVE"}, {"TOTAL_NFE"}});
            // infNFe.ID is "NFe" followed by the access key, so substr(3) leaves the bare key.
            issued.Append({{"NUMERO", 1}, {"CHAVE", nfe.infNFe.ID.substr(3)}, {"TOTAL_NFE", 10}});
            auto complement = MakeComplementaryOrder(nfe, issued.Current(), TDateTime::Now());
            // The original took number 1, so the complement gets the next one before it is
            // checked.
            complement.choices.number = 2;
            check({emitter, complement.order.Current()}, complement.items, complement.choices);
        }
}

} // namespace
} // namespace emissor::desk
