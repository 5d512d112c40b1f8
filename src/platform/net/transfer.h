// A libcurl handle set up by our rules. Nothing outside this folder includes it.
#pragma once

#include "platform/c_handle.h"
#include "platform/net/connection.h"

#include <curl/curl.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace emissor::platform {

using CurlList = CHandle<curl_slist, curl_slist_free_all>;
CurlList MakeCurlList(const std::vector<std::string>& items);

class Transfer {
public:
    using Step = ENetworkError::Step;

    /// The protocols are those that an address may name, such as "http,https".
    Transfer(ConnectionOptions options, const char* protocols);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    template <typename Value>
    void Set(CURLoption option, Value value, Step step = Step::Request) {
        if (const CURLcode code = curl_easy_setopt(Native(), option, value); code != CURLE_OK)
            throw ENetworkError(step, code, NetworkErrorText(code));
    }

    /// Raises ENetworkError.
    void Perform();

    CURL* Native() const { return handle_.get(); }

private:
    static CURLcode PrepareTls(CURL*, void* context, void* self) noexcept;
    /// Whether any of the request was sent before the transfer failed.
    bool RequestWentOut() const;
    std::string FailureText(CURLcode code) const;

    // The handle comes last: while it closes its connections it still uses the key and the buffer.
    ConnectionOptions options_;
    std::array<char, CURL_ERROR_SIZE> detail_{};
    std::optional<ENetworkError> tlsFailure_;
    CHandle<CURL, curl_easy_cleanup> handle_;
};

} // namespace emissor::platform
