// An HTTPS server on a free port of 127.0.0.1, on which the sandbox's services stand.
#pragma once

#include "sandbox/certificates.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace emissor::sandbox {

struct HttpRequest {
    std::string method;
    std::string target;                         ///< the path with its query, as sent
    std::string path;                           ///< the path alone
    std::map<std::string, std::string> headers; ///< names in small letters
    std::map<std::string, std::string> fields;  ///< of the query and of a posted form
    std::string body;

    std::string Header(const std::string& name) const;
    std::string Field(const std::string& name) const;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::map<std::string, std::string> headers;
    bool dropped = false; ///< the connection breaks before the body is sent
    bool chunked = false; ///< the body is sent in chunks, without its length
};

class HttpsServer {
public:
    /// Called on the server's own threads, for every GET and POST. An exception becomes status 500.
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    /// With a client root, only clients that present a certificate under that root get through.
    HttpsServer(const Identity& identity, Handler handler, const Identity* clientRoot = nullptr);
    ~HttpsServer();

    int Port() const;
    /// "127.0.0.1:port"
    std::string Host() const;

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

} // namespace emissor::sandbox
