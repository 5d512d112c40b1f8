// The settings of the HTTP road, on which the host's web server runs the desk's statements.
#pragma once

#include "platform/net/connection.h"

#include <chrono>
#include <string>

namespace emissor::desk {

/// Where the web server is and how it is reached. A database hands these on to each of its queries.
struct WebServerAddress {
    /// Must be HTTPS, since every request carries the database password.
    std::string URL;
    /// The server extension: requests go to URL/WebServer/sql and URL/WebServer/login.
    std::string WebServer = "zuvavirerarod.dll";
    /// The host's other name for it. No request uses it.
    std::string AltWebServer = "kvtwebserver.exe";
    bool UseProxy = false;
    std::string ProxyHost;
    int ProxyPort = 0;
    std::string ProxyUser;
    std::string ProxyPass;
    /// Whether the rows of a query are asked for compressed.
    bool Compressed = false;
    /// A PEM file of roots that are trusted beside the system's.
    std::string TrustedRootsFile;
    std::chrono::milliseconds Timeout = std::chrono::seconds(120);
    /// The largest answer that is taken, once inflated when it comes compressed.
    std::size_t AnswerLimit = platform::kDefaultAnswerLimit;
};

struct TQorMultiTierProps : WebServerAddress {
    bool Active = false;
    bool ShowWait = false;
};

} // namespace emissor::desk
