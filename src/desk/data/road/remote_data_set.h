// A data set that the host's web server fills.
#pragma once

#include "desk/data/road/multi_tier_props.h"
#include "desk/data/statement.h"
#include "platform/data_set.h"

#include <functional>

namespace emissor::platform {
struct Proxy;
}

namespace emissor::desk {

class TKVTAppDataSet : public platform::DataSet, public WebServerAddress {
public:
    std::string DataBaseName;
    std::string User;
    std::string Password;
    std::vector<Parameter> Params;
    /// Puts up (true) and takes down (false) the wait window.
    std::function<void(bool)> OnWait;

    SqlValue& ParamByName(std::string_view name) { return Params[ParameterIndex(Params, name)].value; }

    /// Has the server run the statement. The rows of a select become this data set's; any other leaves it closed.
    /// An error page raises EDatabaseError with the page's text.
    void ExecuteRemote(std::string_view sql, bool showWait);
    std::string BuildLiteralSql(std::string_view sql) const;

private:
    /// The proxy that the HTTP client is given.
    platform::Proxy ApplyProxySettings() const;
};

} // namespace emissor::desk
