// Running statements on the host's databases, by whichever road the database uses.
#pragma once

#include "desk/data/road/remote_data_set.h"
#include "desk/data/transaction.h"

namespace emissor::desk {

class TQorIBQuery : public TKVTAppDataSet {
public:
    explicit TQorIBQuery(TQorIBDatabase* database = nullptr, TQorIBTransaction* transaction = nullptr)
        : Database(database), Transaction(transaction) {}

    TQorIBDatabase* Database;
    TQorIBTransaction* Transaction;

    const std::string& SQL() const { return sql_; }
    /// A text other than the present one makes the parameters anew, all null.
    void SetSQL(const std::string& sql);
    /// The text and then its values.
    void SetStatement(const Statement& statement);

    /// Fetches every row and commits, so that a list on the screen holds no transaction.
    void OpenQuery();
    /// For a statement that gives no rows. The caller commits.
    void ExecuteStatement();
    void RunRemote();

private:
    /// Connects first, since the road is chosen at connect.
    bool TakesHttpRoad();
    platform::FirebirdTransaction& DirectTransaction();

    std::string sql_;
};

/// The rows of a statement, read in a transaction of its own.
platform::DataSet Select(TQorIBDatabase& database, const Statement& statement);

/// All the statements are committed, or none. The HTTP road has no transactions: there the first is sent only once
/// all are known to be fit to send.
void ExecuteTogether(TQorIBDatabase& database, const std::vector<Statement>& statements);

/// As Select, on a short-lived second connection, which leaves the given one as it is.
platform::DataSet SelectApart(const TQorIBDatabase& database, const Statement& statement);

/// The first column of the first row, read apart; 0 or empty when it is null or there is no row.
double SqlFloatValue(const TQorIBDatabase& database, const Statement& statement);
std::int64_t SqlIntegerValue(const TQorIBDatabase& database, const Statement& statement);
std::string SqlStringValue(const TQorIBDatabase& database, const Statement& statement);

} // namespace emissor::desk
