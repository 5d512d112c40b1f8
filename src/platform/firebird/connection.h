// Connections and transactions of the Firebird client library, embedded or over TCP.
#pragma once

#include "platform/data_set.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace emissor::platform {

/// Carries the client library's own message.
struct EFirebirdError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The value of one "?" of a statement. The server converts it to the type of the column it meets.
struct BoundValue {
    FieldKind kind = FieldKind::Text;
    CellValue value;
};

class FirebirdTransaction;

/// Speaks SQL dialect 3 and Windows-1252 to the server, and UTF-8 to its caller.
class FirebirdConnection {
public:
    enum class Mode : std::uint8_t { Attach, Create };

    /// The location is "host[/port]:file" or, for the embedded engine, a path on this machine.
    FirebirdConnection(const std::string& location, const std::string& user, const std::string& password,
                       Mode mode = Mode::Attach);
    /// Rolls back the transactions that are still running.
    ~FirebirdConnection();
    FirebirdConnection(const FirebirdConnection&) = delete;
    FirebirdConnection& operator=(const FirebirdConnection&) = delete;

    /// Whether a call has found the server gone. Such a connection never works again.
    bool IsLost() const { return lost_; }

private:
    friend class FirebirdTransaction;

    Firebird::IAttachment* attachment_ = nullptr;
    std::vector<FirebirdTransaction*> running_;
    bool lost_ = false;
};

/// Reads what others have committed, and reports a row that another is changing ("deadlock") without waiting for it.
/// It may outlive its connection, and has then ended.
class FirebirdTransaction {
public:
    explicit FirebirdTransaction(FirebirdConnection& connection);
    ~FirebirdTransaction() { Rollback(); }
    FirebirdTransaction(const FirebirdTransaction&) = delete;
    FirebirdTransaction& operator=(const FirebirdTransaction&) = delete;

    bool IsRunning() const { return connection_ != nullptr; }
    void Commit();
    void Rollback() noexcept;

    /// Fetches every row.
    DataSet Select(const std::string& sql, const std::vector<BoundValue>& values = {});
    void Execute(const std::string& sql, const std::vector<BoundValue>& values = {});

private:
    template <typename Call>
    auto Checked(Call call);
    void End();

    FirebirdConnection* connection_;
    Firebird::ITransaction* transaction_ = nullptr;
};

} // namespace emissor::platform
