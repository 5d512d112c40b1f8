// A connection to one of the host's databases, by either road: the Firebird client, or the host's web server.
#pragma once

#include "desk/data/road/multi_tier_props.h"
#include "desk/data/statement.h"

#include <functional>
#include <memory>

namespace emissor::platform {
class FirebirdConnection;
}

namespace emissor::desk {

/// How the HTTP road reaches the user. Either may be left empty.
struct DatabaseFeedback {
    /// Puts up (true) and takes down (false) the wait window around a request.
    std::function<void(bool)> showWait;
    /// Shows that the web server refused the login.
    std::function<void(const std::string&)> showError;
};

/// All that a database is told before it connects, so that a second connection is made from a copy.
struct DatabaseSettings {
    std::string DatabaseName;
    /// The lines "user_name=..." and "password=...".
    std::vector<std::string> Params;
    /// Whether QorMultiTierProps is read from the host's ini file at every connect.
    bool UseRegProps = true;
    /// On the HTTP road, whether connecting checks the login. Otherwise it does not contact the server.
    bool AlwaysConnected = false;
    TQorMultiTierProps QorMultiTierProps;
    DatabaseFeedback Feedback;

    void SetLogin(const std::string& user, const std::string& password);
    std::string User() const;
    std::string Password() const;
};

/// Connects by itself when a transaction or a query first needs it, and again after the server was lost.
class TQorIBDatabase : public DatabaseSettings {
public:
    explicit TQorIBDatabase(DatabaseSettings settings = {});
    ~TQorIBDatabase();

    void OpenConnection();
    /// Rolls back what was not committed.
    void CloseConnection();
    bool IsConnected() const;
    void ApplyIniSettings();

    const DatabaseSettings& Settings() const { return *this; }
    /// As of the last connect.
    bool UsesHttpRoad() const { return QorMultiTierProps.Active; }
    bool LoggedIn() const { return loggedIn_; }

    /// Opens the connection unless it is open; when the web server refuses the login, raises.
    void RequireConnection();
    /// Only on the direct road.
    platform::FirebirdConnection& Direct();

private:
    void LogIn();

    std::unique_ptr<platform::FirebirdConnection> direct_;
    bool loggedIn_ = false;
};

} // namespace emissor::desk
