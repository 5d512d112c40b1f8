/*
 * Tests the HTTP road from its parts up to whole requests. Literal substitution, whole-word
 * replacement and inflating are called directly; the fixture's tests then talk to the host's own
 * web server, changing ini settings and database properties between calls and expecting the next
 * call to follow them. What was sent is judged by the requests the server recorded, and failures
 * by the text they raise.
 */
#include "desk/data/host.h"
#include "desk/data/host_settings.h"
#include "desk/data/road/literal_sql.h"
#include "desk/data/road/web_server.h"
#include "desk/data/road/whole_word.h"
#include "support/raised.h"
#include "support/sockets.h"

#include <zlib.h>

#include <cmath>
#include <sstream>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const Statement kSellers = {"select * from vendedores"};

struct HttpRoad : testing::Test, Host {
    HttpRoad() : Host(Road::Http) {}

    // Closing first makes Select open the connection again under the current settings.
    std::string Failure() {
        database.CloseConnection();
        return test::Raised([&] { Select(database, kSellers); });
    }
};

TEST(LiteralSql, WritesValuesSoThatTheyCannotChangeTheStatement) {
    const std::vector<Parameter> values = {
        {"A", "x'y :b"}, {"b", 5}, {"b2", -1.23456}, {"dia", core::TDateTime::From({2014, 1, 31, 23, 59})}, {"nada"}};
    // The value of A holds ":b" and keeps it, so inserted text isn't searched again. The number
    // -1.23456 is rounded to -1.2346, a date is written month first, and a parameter without a
    // value becomes ''. Line breaks turn into blanks outside quotes but stay inside them. A
    // placeholder touching ";" or "<" is left alone, and so is one within single or double quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"A=:A AND\r\nB = :B", "A= 'x''y :b' AND  B = 5"},
        {"(:b,:b2) :dia :nada", "(5,-1.2346) '01/31/2014' ''"},
        {"x = :b; y <:b", "x = :b; y <:b"},
        {"'it''s =:b\n' = :b \" :b \"", "'it''s =:b\n' = 5 \" :b \""},
    };
    for (const auto& [sql, literal] : cases)
        EXPECT_EQ(LiteralSql(sql, values), literal);
    // NaN, infinity and a text with a zero byte must be refused. The explicit length 3 keeps the
    // byte after the zero in the string.
    for (const SqlValue& unfit : {SqlValue(std::nan("")), SqlValue(HUGE_VAL), SqlValue(std::string("a\0b", 3))})
        EXPECT_THROW(LiteralSql("x = :x", {{"x", unfit}}), EDatabaseError);
}

TEST(WholeWord, IsReplacedOnlyBetweenDelimiters) {
    const auto replace = [](const char* text, unsigned flags) {
        return ReplaceWholeWord(text, ":ID", "5", kSqlWordDelimiters, flags);
    };
    // The "=" and ";" are no delimiters here, so "X=:ID" and ":ID;" stay, while brackets, blanks
    // and the end of the text are. LiteralSql still fills in "A=:A", with a blank after the "=" in
    // its result.
    EXPECT_EQ(replace("Y = :ID2 (:id) X=:ID :ID; :ID", kReplaceAll | kIgnoreCase), "Y = :ID2 (5) X=:ID :ID; 5");
    // Without flags the case must match and one replacement is made: the first word differs in
    // case, the second is replaced and the third is left.
    EXPECT_EQ(replace(":id :ID :ID", 0), ":id 5 :ID");
}

TEST(InflateStream, TakesAnEmptySourceAndRefusesACutOne) {
    std::stringstream empty, cut("\x78\x9c\x4b"), target;
    InflateStream(empty, target);
    EXPECT_EQ(target.str(), "");
    EXPECT_THROW(InflateStream(cut, target), EDatabaseError);
}

TEST(InflateStream, StopsAtTheLimitHoweverLittleCameIn) {
    const std::string inflated(100'000, 'x');
    std::string deflated(compressBound(inflated.size()), '\0');
    // compress takes the buffer's capacity in size and returns the compressed length there, hence
    // the resize afterwards.
    uLongf size = deflated.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(deflated.data()), &size,
                       reinterpret_cast<const Bytef*>(inflated.data()), inflated.size()),
              Z_OK);
    deflated.resize(size);
    // The limit is inclusive: 100,000 bytes pass a limit of 100,000 and fail one of 99,999.
    for (const std::size_t limit : {std::size_t{100'000}, std::size_t{99'999}}) {
        std::stringstream source(deflated), target;
        if (limit >= inflated.size()) {
            InflateStream(source, target, limit);
            EXPECT_EQ(target.str(), inflated);
        } else {
            EXPECT_THAT(test::Raised([&] { InflateStream(source, target, limit); }),
                        HasSubstr("passa do limite de 99999 bytes"));
        }
    }
}

TEST_F(HttpRoad, PostsTheFormAndAsksForCompressedRowsOnlyWhenTold) {
    const Statement seller = {" SELECT nome from vendedores where nome like :n", {{"n", "JOSÉ%"}}};
    Select(database, seller);
    database.QorMultiTierProps.Compressed = true;
    EXPECT_EQ(SqlStringValue(database, seller), "JOSÉ NILTON BEZERRA");
    ExecuteTogether(database, {{"delete from nfe"}});

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3) << "connecting sends nothing";
    EXPECT_EQ(requests[0].target, "/zuvavirerarod.dll/sql");
    // The form is percent-encoded with one byte a letter, ñ as %F1 and É as %C9, where UTF-8 would
    // need two. Compression is asked for by the query that follows the switch, but not by
    // ExecuteTogether, which brings back no rows.
    EXPECT_THAT(requests[0].body, testing::MatchesRegex("z=false&db=.*&u=SYSDBA&p=se%F1ha.*&q=.*JOS%C9.*"));
    EXPECT_THAT(requests[1].body, StartsWith("z=true&"));
    EXPECT_THAT(requests[2].body, StartsWith("z=false&"));
}

TEST_F(HttpRoad, ChecksTheLoginAtConnectOnlyWhenAlwaysConnected) {
    std::vector<std::string> shown;
    database.Feedback.showError = [&](const std::string& text) { shown.push_back(text); };
    database.AlwaysConnected = true;
    database.OpenConnection();
    EXPECT_TRUE(database.IsConnected());

    // With AlwaysConnected a rejected login is shown through the feedback and not raised, and the
    // object ends up disconnected.
    database.SetLogin("SYSDBA", "errada");
    database.OpenConnection();
    EXPECT_FALSE(database.IsConnected());
    EXPECT_THAT(shown, ElementsAre("Não foi possível conectar. Usuário/Senha inválidos\rfalse"));

    // Now opening checks nothing, so the wrong login surfaces with the statement and the object
    // still counts as connected.
    database.AlwaysConnected = false;
    EXPECT_EQ(Failure(), "Usuário, senha ou banco de dados inválidos");
    EXPECT_TRUE(database.IsConnected());
}

TEST_F(HttpRoad, GoesThroughTheProxyWithItsLogin) {
    const test::TunnelProxy proxy("YW5hOnNlZ3JlZG8=");
    SetIni("ProxyHost", "127.0.0.1");
    SetIni("ProxyPorta", std::to_string(proxy.Port()));
    SetIni("ProxyUsuario", "ana");
    SetIni("ProxySenha", "segredo");
    // The proxy's address and login have no effect until ProxyEnabled is set, so this request
    // opens no tunnel.
    SqlIntegerValue(database, kSellers);
    EXPECT_EQ(proxy.Tunnels(), 0);

    SetIni("ProxyEnabled", "1");
    SqlIntegerValue(database, kSellers);
    EXPECT_EQ(proxy.Tunnels(), 1);
    database.AlwaysConnected = true;
    database.OpenConnection();
    EXPECT_TRUE(database.IsConnected());
    EXPECT_EQ(proxy.Tunnels(), 2) << "the login goes through the proxy too";
    // A wrong proxy password raises for a statement and for the login alike, unlike a wrong
    // database login, which is shown.
    SetIni("ProxySenha", "outra");
    EXPECT_THROW(SqlIntegerValue(database, kSellers), platform::ENetworkError);
    EXPECT_THROW(database.OpenConnection(), platform::ENetworkError);
}

TEST_F(HttpRoad, RefusesAnAnswerAboveTheLimitPlainOrInflated) {
    // Some 1.5 MB of rows, which compress to a few kilobytes.
    const Statement large = {"select lpad('', 30000, 'x') as filler from rdb$relations"};
    // At least 51 rows of 30,000 characters are 1,530,000 bytes, beyond the 1,048,576 of the limit
    // set next.
    EXPECT_GT(Select(database, large).RecordCount(), 50);
    HostIni().WriteString("Sefaz", "AnswerLimitMiB", "1");
    // Plain, the answer itself is too long; compressed, it arrives small and exceeds the limit
    // while being inflated, hence the two messages.
    for (const bool compressed : {false, true}) {
        database.CloseConnection();
        database.OpenConnection();
        database.QorMultiTierProps.Compressed = compressed;
        EXPECT_EQ(test::Raised([&] { Select(database, large); }),
                  compressed ? "A resposta compactada do WebServer passa do limite de 1 MiB."
                             : "A resposta do servidor passa do limite de 1 MiB.");
        EXPECT_NO_THROW(SqlIntegerValue(database, kSellers)) << "a small answer still comes";
    }
}

TEST_F(HttpRoad, EveryFailureRaisesAndTakesTheWaitWindowDown) {
    std::vector<bool> waits;
    database.Feedback.showWait = [&](bool visible) { waits.push_back(visible); };
    SetIni("WebServerShowWait", "1");

    SetIni("URLBase", "http://" + server->URL().substr(8));
    EXPECT_THAT(Failure(), HasSubstr("https://"));

    const test::LoopbackPort silent(true);
    SetIni("URLBase", "https://127.0.0.1:" + std::to_string(silent.Number()));
    SetIni("WebServerTimeout", "1");
    EXPECT_THAT(Failure(), HasSubstr("O tempo de espera esgotou-se"));
    // Put back so that the one-second timeout doesn't reach the next cases.
    SetIni("WebServerTimeout", "0");

    const sandbox::CertificateAuthority stranger;
    const sandbox::HttpsServer gateway(stranger.IssueServer(), [](const auto&) { return sandbox::HttpAnswer{502}; });
    SetIni("URLBase", "https://" + gateway.Host());
    EXPECT_THAT(Failure(), HasSubstr("O certificado do servidor não foi aceito"));
    // The same gateway is accepted once its authority's root is in the trusted file, so the
    // failure left is its status 502.
    platform::WriteFileWhole(folder.Path("ca.pem"), stranger.RootPem());
    EXPECT_THAT(test::Raised([&] { ExecuteTogether(database, {{"delete from nfe"}}); }), HasSubstr("502"));

    // Four failures give four pairs of show and hide, even for the address refused because of its
    // scheme.
    EXPECT_THAT(waits, ElementsAre(true, false, true, false, true, false, true, false));
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(HttpRoad, SendsNoStatementOfAGroupThatHoldsAnUnfitValue) {
    // The first statement is fit to send, yet it isn't posted: the whole group is checked before
    // the first request.
    EXPECT_THROW(ExecuteTogether(database, {{"delete from vendedores"}, InsertStatement("NFE", {{"IPI", HUGE_VAL}})}),
                 EDatabaseError);
    EXPECT_TRUE(server->Requests().empty());
}

} // namespace
} // namespace emissor::desk
