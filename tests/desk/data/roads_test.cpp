/*
 * Every test here is parameterized by road, Direct or Http, and expects the same results from both
 * except where it asks GetParam(). Tables are made and filled through ExecuteTogether, then read
 * back through Select, the single-value functions or TQorIBQuery. What a failure or a closed
 * connection leaves behind is judged by the reads that follow it.
 */
#include "desk/data/host.h"
#include "desk/rules/rows.h"
#include "support/raised.h"

namespace emissor::desk {
namespace {

using core::Currency;
using core::TDateTime;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_P(OnBothRoads, ValuesOfEveryKindComeBackAsTheyWent) {
    ExecuteTogether(database, {{"create table tipos (t varchar(60), c char(5), b blob sub_type text, i bigint, "
                                "s smallint, n numeric(12,2), f float, r double precision, d date, h time, "
                                "m timestamp, vazio varchar(3), nulo integer)"}});
    // A quote, a comment mark, a marker-like :xI, a line break and tags must all travel as plain
    // data. If any were read as SQL or markup, the text would come back changed or the row would
    // not be found.
    const std::string hostile = "NÃO €'); delete from clientes -- :xI\r\n<TITLE>KVT.Net</TITLE>";
    const auto moment = TDateTime::From({2015, 3, 9, 14, 30, 5});
    // The bigint is -(2^53 + 1), which a double cannot hold: a detour through floating point would
    // return ...992. NULO is left out of the insert so that it stays null, while VAZIO stores an
    // empty text; the two must remain distinct.
    ExecuteTogether(database, {InsertStatement("tipos", {{"T", hostile},
                                                         {"C", "SIM"},
                                                         {"B", std::string(5000, 'x') + "ç"},
                                                         {"I", std::int64_t{-9'007'199'254'740'993}},
                                                         {"S", 7},
                                                         {"N", *Currency::Parse("-1234.56")},
                                                         {"F", 5.1},
                                                         {"R", 0.0125},
                                                         {"D", moment},
                                                         {"H", TimeOfDay{moment}},
                                                         {"M", moment},
                                                         {"VAZIO", ""}})});

    // One value named "dia" fills both :dia and :DIA, so names match without regard to case.
    const DataSet rows = Select(database, {"select * from tipos where t =:t and d between :dia and :DIA",
                                           {{"T", hostile}, {"dia", moment.DatePart()}}});
    ASSERT_EQ(rows.RecordCount(), 1);
    std::vector<std::string> texts;
    for (const auto& field : rows.Fields())
        texts.push_back(rows.Current().IsNull(field.name) ? "null" : rows.Current().AsString(field.name));
    // Over Http a timestamp comes back without its time of day, although the separate time column
    // keeps 14:30:05.
    const char* storedMoment = GetParam() == Road::Http ? "2015-03-09 00:00:00" : "2015-03-09 14:30:05";
    EXPECT_THAT(texts, ElementsAre(hostile, "SIM", std::string(5000, 'x') + "ç", "-9007199254740993", "7", "-1234.56",
                                   "5.1", "0.0125", "2015-03-09", "14:30:05", storedMoment, "", "null"));
}

TEST_P(OnBothRoads, OneValueQueriesAndMarkersInsideQuotes) {
    // The markers inside the quotes stay text; just the last :a takes the value 1.
    EXPECT_EQ(SqlStringValue(database, {"select ':a=:a' || ' NÃO' from rdb$database where 1 = :a", {{"a", 1}}}),
              ":a=:a NÃO");
    EXPECT_EQ(SqlIntegerValue(database, {"select count(*) from emitente_nfe where simples = 'NÃO'"}), 1);
    EXPECT_EQ(SqlFloatValue(database, {"select peso from produtos where codigo = 106"}), 15.5);
    EXPECT_EQ(SqlIntegerValue(database, {"select numero from nfe"}), 0);
    EXPECT_EQ(SqlStringValue(database, {"select e_mail from clientes where codigo = 109"}), "");
    EXPECT_FALSE(database.IsConnected()) << "they use a connection of their own";
}

TEST_P(OnBothRoads, AFailedStatementRaisesAndTheNextOneWorks) {
    EXPECT_THAT(test::Raised([&] { Select(database, {"select * from nada"}); }), HasSubstr("NADA"));
    // Giving several clients the same codigo breaks the primary key.
    EXPECT_THAT(test::Raised([&] { ExecuteTogether(database, {{"update clientes set codigo = 1"}}); }),
                HasSubstr("violation of PRIMARY"));
    // A value whose name has no marker in the statement raises too.
    EXPECT_THROW(Select(database, {"select 1 from clientes", {{"x", 1}}}), EDatabaseError);
    EXPECT_THROW(TQorIBQuery().OpenQuery(), EDatabaseError);
    EXPECT_EQ(Select(database, {"select * from vendedores"}).RecordCount(), 3);
}

TEST_P(OnBothRoads, OnlyTheDirectRoadHasTransactions) {
    const bool direct = GetParam() == Road::Direct;
    TQorIBTransaction transaction(&database);
    TQorIBQuery query(&database, &transaction);
    transaction.SetActive(true);
    EXPECT_TRUE(database.IsConnected());
    // Over Http, SetActive(true) connects but leaves the transaction inactive.
    EXPECT_EQ(transaction.Active(), direct);

    query.SetSQL("delete from vendedores where codigo = :codigo");
    query.ParamByName("codigo") = 1;
    // Setting the same text again must keep codigo = 1, or the delete would miss its row.
    query.SetSQL(std::string(query.SQL()));
    query.ExecuteStatement();
    // Closing drops the direct road's uncommitted delete, so three rows remain; over Http it has
    // already taken effect, which leaves two.
    database.CloseConnection();
    EXPECT_FALSE(transaction.Active());
    EXPECT_EQ(Committed("select codigo from vendedores").size(), direct ? 3 : 2);

    query.SetSQL("select * from vendedores");
    query.OpenQuery();
    EXPECT_FALSE(query.IsEmpty());
    EXPECT_FALSE(transaction.Active()) << "a list on the screen holds no transaction";
}

} // namespace
} // namespace emissor::desk
