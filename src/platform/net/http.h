// The HTTP and HTTPS client.
#pragma once

#include "platform/net/connection.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace emissor::platform {

struct Proxy {
    /// "host" (port 80) or "host:port". Empty stands for the system's own settings, which this machine's own
    /// addresses bypass.
    std::string address;
    std::string user;
    std::string password;
};

struct HttpResponse {
    int status = 0;
    std::string body;
};

/// Names and values, in the order in which they are sent.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

/// Every byte but letters, digits and "-._~" becomes "%XX".
std::string PercentEncoded(std::string_view text);
/// "a=1&b=x%20y", for a form or a query. The values' bytes are sent as they are, in whatever encoding they have.
std::string EncodeForm(const HttpFields& fields);

class Transfer;

/// Keeps its cookies and its connection from one request to the next, and follows no redirection. An answer of any
/// status is returned; when there is none, or its body passes the options' limit, ENetworkError is raised.
class HttpClient {
public:
    explicit HttpClient(ConnectionOptions options = {}, Proxy proxy = {});
    ~HttpClient();

    HttpResponse Get(const std::string& url);
    /// A line break in a header is refused.
    HttpResponse Post(const std::string& url, std::string_view body, const HttpFields& headers);
    HttpResponse PostForm(const std::string& url, const HttpFields& fields);

private:
    HttpResponse Exchange(const std::string& url, const HttpFields& headers);
    void ChooseProxy(const std::string& url);

    Proxy proxy_;
    std::size_t answerLimit_;
    std::unique_ptr<Transfer> transfer_;
};

} // namespace emissor::platform
