/*
 * Runs statements with named markers either directly on Firebird or through the web server.
 * SetStatement stores the text and its values; OpenQuery or ExecuteStatement then asks
 * TakesHttpRoad which way to go. The direct way turns the names into positions, while RunRemote
 * hands over the named text. The free functions wrap this in a transaction of their own, and the
 * Sql...Value functions also in a connection of their own.
 */
#include "desk/data/query.h"

#include "desk/data/road/literal_sql.h"
#include "platform/firebird/connection.h"

namespace emissor::desk {
namespace {

using platform::BoundValue;
using enum platform::FieldKind;

struct Bind {
    BoundValue operator()(std::monostate) const { return {}; }
    BoundValue operator()(const std::string& text) const { return {Text, text}; }
    BoundValue operator()(std::int64_t integer) const { return {Integer, integer}; }
    BoundValue operator()(double real) const { return {Float, real}; }
    BoundValue operator()(core::Currency amount) const { return {Float, amount.ToDouble()}; }
    BoundValue operator()(TimeOfDay time) const { return {Time, time.time.ToDays()}; }
    BoundValue operator()(core::TDateTime moment) const {
        // The kind depends on the time of day: a moment at exactly midnight is bound as Date, one
        // at 14:30 as DateTime.
        return {moment.TimePart().IsZero() ? Date : DateTime, moment.ToDays()};
    }
};

/// A statement as the Firebird client takes it: a "?" for every marker, and the values in that order.
struct PositionalStatement {
    // A marker used twice gets its value twice, since the client counts places: "a =:x or b =:y or
    // c =:x" gives three "?" and the values of x, y and x.
    PositionalStatement(std::string_view namedSql, const std::vector<Parameter>& parameters) {
        for (const SqlPiece& piece : SplitSql(namedSql)) {
            const bool marker = piece.kind == SqlPiece::Kind::Marker;
            sql += marker ? "?" : piece.text;
            if (marker)
                values.push_back(
                    std::visit(Bind(), parameters[ParameterIndex(parameters, piece.text.substr(1))].value));
        }
    }

    std::string sql;
    std::vector<BoundValue> values;
};

} // namespace

void TQorIBQuery::SetSQL(const std::string& sql) {
    // The same text keeps its parameters with their values, so a statement can be repeated with
    // only some of them set anew.
    if (sql == sql_)
        return;
    // The pieces are views into the text they were split from, so the member is set first and the
    // names are copied out.
    sql_ = sql;
    Params.clear();
    for (const SqlPiece& piece : SplitSql(sql_))
        if (piece.kind == SqlPiece::Kind::Marker)
            Params.push_back({std::string(piece.text.substr(1))});
}

void TQorIBQuery::SetStatement(const Statement& statement) {
    SetSQL(statement.sql);
    for (const auto& [name, value] : statement.parameters)
        ParamByName(name) = value;
}

bool TQorIBQuery::TakesHttpRoad() {
    if (!Database)
        throw EDatabaseError("Consulta sem banco de dados");
    // A statement whose transaction was lost with the server must fail, not run alone on a new connection.
    if (!Transaction || !Transaction->Active())
        Database->RequireConnection();
    return Database->UsesHttpRoad();
}

platform::FirebirdTransaction& TQorIBQuery::DirectTransaction() {
    if (!Transaction)
        throw EDatabaseError("Consulta sem transação");
    return Transaction->Direct();
}

void TQorIBQuery::OpenQuery() {
    Close();
    if (TakesHttpRoad()) {
        RunRemote();
        First();
        return;
    }
    const PositionalStatement statement(sql_, Params);
    // Replaces only the rows held in the base class; the text, the parameters and the pointers
    // stay.
    DataSet::operator=(DirectTransaction().Select(statement.sql, statement.values));
    Transaction->CommitTransaction();
}

void TQorIBQuery::ExecuteStatement() {
    if (TakesHttpRoad()) {
        RunRemote();
        return;
    }
    const PositionalStatement statement(sql_, Params);
    DirectTransaction().Execute(statement.sql, statement.values);
}

void TQorIBQuery::RunRemote() {
    // This method is public and can be called without TakesHttpRoad, so it checks the database
    // itself.
    if (!Database)
        throw EDatabaseError("Consulta sem banco de dados");
    // Address and login are copied at every run, so a change in the database's settings reaches a
    // query that already exists.
    static_cast<WebServerAddress&>(*this) = Database->QorMultiTierProps;
    DataBaseName = Database->DatabaseName;
    User = Database->User();
    Password = Database->Password();
    OnWait = Database->Feedback.showWait;
    ExecuteRemote(sql_, Database->QorMultiTierProps.ShowWait);
}

platform::DataSet Select(TQorIBDatabase& database, const Statement& statement) {
    TQorIBTransaction transaction(&database);
    TQorIBQuery query(&database, &transaction);
    query.SetStatement(statement);
    query.OpenQuery();
    // Only the rows are moved out; the query itself points to the local transaction and must not
    // outlive it.
    return std::move(static_cast<platform::DataSet&>(query));
}

void ExecuteTogether(TQorIBDatabase& database, const std::vector<Statement>& statements) {
    TQorIBTransaction transaction(&database);
    TQorIBQuery query(&database, &transaction);
    transaction.BeginTransaction();
    // A trial run whose text is thrown away: a NaN in the third statement raises here, before the
    // first two have been carried out on the server.
    if (database.UsesHttpRoad())
        for (const Statement& statement : statements)
            LiteralSql(statement.sql, statement.parameters);
    for (const Statement& statement : statements) {
        query.SetStatement(statement);
        query.ExecuteStatement();
    }
    transaction.CommitTransaction();
}

platform::DataSet SelectApart(const TQorIBDatabase& database, const Statement& statement) {
    // The rows are already in memory when this connection ends with the function.
    TQorIBDatabase second(database.Settings());
    return Select(second, statement);
}

double SqlFloatValue(const TQorIBDatabase& database, const Statement& statement) {
    return SelectApart(database, statement).Current().AsFloat(0);
}

std::int64_t SqlIntegerValue(const TQorIBDatabase& database, const Statement& statement) {
    return SelectApart(database, statement).Current().AsInteger(0);
}

std::string SqlStringValue(const TQorIBDatabase& database, const Statement& statement) {
    return SelectApart(database, statement).Current().AsString(0);
}

} // namespace emissor::desk
