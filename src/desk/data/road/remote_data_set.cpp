#include "desk/data/road/remote_data_set.h"

#include "desk/data/road/literal_sql.h"
#include "desk/data/road/web_server.h"
#include "platform/data_packet.h"
#include "platform/text.h"

#include <sstream>

namespace emissor::desk {
namespace {

/// Takes the wait window down however the request ends.
class Waiting {
public:
    explicit Waiting(std::function<void(bool)> show) : show_(std::move(show)) {
        if (show_)
            show_(true);
    }
    ~Waiting() {
        if (show_)
            show_(false);
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    std::function<void(bool)> show_;
};

std::string Inflated(std::string bytes, std::size_t limit) {
    std::istringstream source(std::move(bytes));
    std::stringstream target;
    InflateStream(source, target, limit);
    return std::move(target).str();
}

} // namespace

void TKVTAppDataSet::ExecuteRemote(std::string_view sql, bool showWait) {
    const Waiting waiting(showWait ? OnWait : nullptr);
    const std::string literal = BuildLiteralSql(sql);
    Close();
    const bool givesRows = platform::ToLower(platform::TrimmedView(literal)).starts_with("select ");
    const bool compressed = Compressed && givesRows;
    const std::string answer = PostToWebServer(
        *this, ApplyProxySettings(), "sql",
        {{"z", compressed ? "true" : "false"}, {"db", DataBaseName}, {"u", User}, {"p", Password}, {"q", literal}});
    if (givesRows)
        DataSet::operator=(platform::ReadDataPacket(compressed ? Inflated(answer, AnswerLimit) : answer));
}

std::string TKVTAppDataSet::BuildLiteralSql(std::string_view sql) const {
    return LiteralSql(sql, Params);
}

platform::Proxy TKVTAppDataSet::ApplyProxySettings() const {
    return ConfiguredProxy(*this);
}

} // namespace emissor::desk
