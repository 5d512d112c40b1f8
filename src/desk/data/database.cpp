/*
 * Opens, checks and drops a database connection over one of two roads, chosen by
 * QorMultiTierProps.Active. OpenConnection clears the old state, reloads the ini settings and then
 * either logs in to the web server or creates the Firebird connection. loggedIn_ holds the state
 * of the first road and direct_ that of the second, and IsConnected looks only at the one in use.
 */
#include "desk/data/database.h"

#include "desk/data/constants.h"
#include "desk/data/host_settings.h"
#include "desk/data/road/web_server.h"
#include "platform/firebird/connection.h"
#include "platform/text.h"
#include "sefaz/installation.h"

namespace emissor::desk {
namespace {

constexpr std::string_view kUserPrefix = "user_name=";
constexpr std::string_view kPasswordPrefix = "password=";

// Takes the first line with the prefix, whatever its case: "USER_NAME=ana" gives "ana". A missing
// line and an empty value both give an empty text.
std::string ValueAfter(const std::vector<std::string>& lines, std::string_view prefix) {
    for (const std::string& line : lines)
        if (platform::EqualsNoCase(line.substr(0, prefix.size()), prefix))
            return line.substr(prefix.size());
    return {};
}

} // namespace

// Replaces the whole of Params, so any other line in it is dropped.
void DatabaseSettings::SetLogin(const std::string& user, const std::string& password) {
    Params = {std::string(kUserPrefix) + user, std::string(kPasswordPrefix) + password};
}

std::string DatabaseSettings::User() const {
    return ValueAfter(Params, kUserPrefix);
}

std::string DatabaseSettings::Password() const {
    return ValueAfter(Params, kPasswordPrefix);
}

TQorIBDatabase::TQorIBDatabase(DatabaseSettings settings) : DatabaseSettings(std::move(settings)) {}

// Defined here because the header only declares FirebirdConnection, and unique_ptr needs the
// complete type to delete it.
TQorIBDatabase::~TQorIBDatabase() = default;

// Overwrites what the caller put into these properties; to keep its own, a caller sets UseRegProps
// to false.
void TQorIBDatabase::ApplyIniSettings() {
    if (!UseRegProps)
        return;
    using namespace UKVTConsts;
    const auto ini = HostIni();
    auto& road = QorMultiTierProps;
    road.Active = ini.ReadBool(kSection, kWebServerActive);
    road.ShowWait = ini.ReadBool(kSection, kWebServerShowWait);
    road.URL = ini.ReadString(kSection, kURLBase);
    road.UseProxy = ini.ReadBool(kSection, kProxyEnabled);
    road.ProxyHost = ini.ReadString(kSection, kProxyHost);
    road.ProxyPort = ini.ReadInteger(kSection, kProxyPorta);
    road.ProxyUser = ini.ReadString(kSection, kProxyUsuario);
    road.ProxyPass = ini.ReadString(kSection, kProxySenha);
    const auto installation = sefaz::InstallationSettings::Read(ini);
    road.TrustedRootsFile = installation.extraRootsFile;
    road.AnswerLimit = installation.answerLimit;
    const int timeout = ini.ReadInteger(kSection, "WebServerTimeout");
    // Zero, a negative number or no entry gives the default of a fresh TQorMultiTierProps, not the
    // timeout of the previous connect.
    road.Timeout = timeout > 0 ? std::chrono::seconds(timeout) : TQorMultiTierProps().Timeout;
}

void TQorIBDatabase::OpenConnection() {
    // Must come before the settings are read, since they may switch the road and leave the old
    // road's state behind.
    CloseConnection();
    ApplyIniSettings();
    if (UsesHttpRoad())
        LogIn();
    else
        direct_ = std::make_unique<platform::FirebirdConnection>(DatabaseName, User(), Password());
}

void TQorIBDatabase::LogIn() {
    // Without AlwaysConnected this initial value stands, and the road counts as logged in before
    // any request is made.
    std::string answer = "true";
    // The login takes the road that the statements take: where the web server is reached only through the proxy, a
    // login that went around it would never arrive.
    if (AlwaysConnected)
        answer = PostToWebServer(QorMultiTierProps, ConfiguredProxy(QorMultiTierProps), "login",
                                 {{"db", DatabaseName}, {"u", User()}, {"p", Password()}});
    // An answer that is neither "true" nor "false" also leaves the road logged out, but without
    // the message.
    loggedIn_ = platform::EqualsNoCase(answer, "true");
    if (platform::EqualsNoCase(answer, "false") && Feedback.showError)
        Feedback.showError("Não foi possível conectar. Usuário/Senha inválidos\r" + answer);
}

void TQorIBDatabase::CloseConnection() {
    loggedIn_ = false;
    direct_.reset();
}

bool TQorIBDatabase::IsConnected() const {
    return UsesHttpRoad() ? loggedIn_ : direct_ && !direct_->IsLost();
}

void TQorIBDatabase::RequireConnection() {
    if (!IsConnected())
        OpenConnection();
    // Checked again because a refused login does not raise in OpenConnection; it only leaves
    // loggedIn_ false.
    if (!IsConnected())
        throw EDatabaseError("O banco de dados não está conectado");
}

platform::FirebirdConnection& TQorIBDatabase::Direct() {
    // Comes before the road is tested, because connecting may read a different road from the ini
    // file. The reference returned below is valid only until the connection is closed or reopened.
    RequireConnection();
    if (UsesHttpRoad())
        throw EDatabaseError("O banco de dados é acessado pelo WebServer");
    return *direct_;
}

} // namespace emissor::desk
