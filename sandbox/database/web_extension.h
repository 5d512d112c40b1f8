// The host's web-server extension, which runs the statements of the desk's HTTP database road.
#pragma once

#include "sandbox/https_server.h"

#include <mutex>
#include <vector>

namespace emissor::sandbox {

/// Answers "/<any name>/login" and "/<any name>/sql". Each statement is committed by itself.
class WebExtension {
public:
    /// Serves only the given database files, and only to that login.
    WebExtension(const Identity& identity, std::vector<std::string> files, std::string user, std::string password);

    /// What the ini key URLBase must hold.
    std::string URL() const { return "https://" + server_.Host(); }
    /// Every request so far.
    std::vector<HttpRequest> Requests() const;

private:
    HttpAnswer Answer(const HttpRequest& request);
    bool Admits(const HttpRequest& request) const;

    std::vector<std::string> files_;
    std::string user_;
    std::string password_;
    mutable std::mutex mutex_;
    std::vector<HttpRequest> requests_;
    HttpsServer server_; ///< last, so that it stops before what its threads use
};

} // namespace emissor::sandbox
