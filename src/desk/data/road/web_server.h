// One request to the host's web-server extension, and the forms its answer can take.
#pragma once

#include "desk/data/road/multi_tier_props.h"
#include "platform/net/http.h"

#include <iosfwd>

namespace emissor::desk {

/// Posts the fields as a form in the host's code page, and gives the answer's bytes. An address that is not HTTPS is
/// refused before anything is sent. An error page or a status other than 200 raises EDatabaseError.
std::string PostToWebServer(const WebServerAddress& address, const platform::Proxy& proxy, std::string_view action,
                            platform::HttpFields fields);

/// The proxy that the settings ask for, with its login when they name a user; none when they do not use one.
platform::Proxy ConfiguredProxy(const WebServerAddress& address);

/// The text that an error page holds; empty for any other answer.
std::string ExtractServerError(std::string_view answer);

/// Inflates all that lies after the source's position, and leaves the target at its start. More than the limit once
/// inflated raises EDatabaseError.
void InflateStream(std::istream& source, std::iostream& target, std::size_t limit = platform::kDefaultAnswerLimit);

} // namespace emissor::desk
