#include "platform/net/http.h"

#include "platform/net/transfer.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

namespace emissor::platform {
namespace {

using Step = ENetworkError::Step;

bool IsOnThisMachine(const std::string& url) {
    const CHandle<CURLU, curl_url_cleanup> parts(curl_url());
    char* text = nullptr;
    if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parts.get(), CURLUPART_HOST, &text, 0) != CURLUE_OK)
        return false;
    const CHandle<char, curl_free> owner(text);
    const std::string_view host = text;
    return host == "127.0.0.1" || host == "[::1]" || EqualsNoCase(host, "localhost");
}

CurlList HeaderList(const HttpFields& headers) {
    // Waiting for "100 Continue" costs a second on servers that never send it.
    std::vector<std::string> lines{"Expect:"};
    for (const auto& [name, value] : headers) {
        lines.push_back(fmt::format("{}: {}", name, value));
        if (lines.back().find_first_of("\r\n") != std::string::npos)
            throw ENetworkError(Step::Request, CURLE_BAD_FUNCTION_ARGUMENT, "Quebra de linha em um cabeçalho HTTP.");
    }
    return MakeCurlList(lines);
}

/// Where an answer's body goes, up to its limit.
struct Body {
    std::string& bytes;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t AppendToBody(char* bytes, std::size_t, std::size_t count, void* into) noexcept {
    auto& body = *static_cast<Body*>(into);
    if (count > body.limit - body.bytes.size()) {
        body.tooLarge = true;
        return 0;
    }
    try {
        body.bytes.append(bytes, count);
        return count;
    } catch (const std::exception&) {
        return 0;
    }
}

ENetworkError TooLarge(std::size_t limit) {
    // An answer came: the request was carried out, whatever it said.
    return {Step::Exchange, CURLE_FILESIZE_EXCEEDED,
            fmt::format("A resposta do servidor passa do limite de {}.", AnswerLimitText(limit)), true};
}

} // namespace

std::string PercentEncoded(std::string_view text) {
    constexpr std::string_view kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    std::string encoded;
    for (const char c : text)
        if (kUnreserved.find(c) != std::string_view::npos)
            encoded += c;
        else
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    return encoded;
}

std::string EncodeForm(const HttpFields& fields) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : fields)
        pairs.push_back(PercentEncoded(name) + "=" + PercentEncoded(value));
    return Join(pairs, "&");
}

HttpClient::HttpClient(ConnectionOptions options, Proxy proxy)
    : proxy_(std::move(proxy)), answerLimit_(options.answerLimit),
      transfer_(std::make_unique<Transfer>(std::move(options), "http,https")) {
    transfer_->Set(CURLOPT_USERAGENT, "Emissor/1.0");
    // Authorities ask for the client certificate by renegotiating, which HTTP/2 forbids.
    transfer_->Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    transfer_->Set(CURLOPT_COOKIEFILE, ""); // keeps cookies, in memory only
    transfer_->Set(CURLOPT_WRITEFUNCTION, AppendToBody);
    // Refuses at once an answer that announces more; one that does not say its length is counted as it comes.
    transfer_->Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(
                                                  answerLimit_, std::numeric_limits<curl_off_t>::max())));

    if (!proxy_.user.empty()) {
        transfer_->Set(CURLOPT_PROXYAUTH, CURLAUTH_ANY);
        transfer_->Set(CURLOPT_PROXYUSERNAME, proxy_.user.c_str(), Step::ProxyUser);
        transfer_->Set(CURLOPT_PROXYPASSWORD, proxy_.password.c_str(), Step::ProxyPassword);
    }
}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::Get(const std::string& url) {
    transfer_->Set(CURLOPT_HTTPGET, 1L);
    return Exchange(url, {});
}

HttpResponse HttpClient::Post(const std::string& url, std::string_view body, const HttpFields& headers) {
    transfer_->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    transfer_->Set(CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    return Exchange(url, headers);
}

HttpResponse HttpClient::PostForm(const std::string& url, const HttpFields& fields) {
    return Post(url, EncodeForm(fields), {{"Content-Type", "application/x-www-form-urlencoded"}});
}

void HttpClient::ChooseProxy(const std::string& url) {
    if (proxy_.address.empty()) {
        transfer_->Set(CURLOPT_PROXY, IsOnThisMachine(url) ? "" : nullptr, Step::Open);
        return;
    }
    transfer_->Set(CURLOPT_PROXY, proxy_.address.c_str(), Step::Open);
    transfer_->Set(CURLOPT_PROXYPORT, 80L);
    transfer_->Set(CURLOPT_NOPROXY, ""); // the environment's exceptions do not apply to a proxy that was asked for
}

HttpResponse HttpClient::Exchange(const std::string& url, const HttpFields& headers) {
    HttpResponse response;
    const CurlList headerList = HeaderList(headers);
    ChooseProxy(url);
    transfer_->Set(CURLOPT_URL, url.c_str(), Step::Address);
    transfer_->Set(CURLOPT_HTTPHEADER, headerList.get());
    Body body{.bytes = response.body, .limit = answerLimit_};
    transfer_->Set(CURLOPT_WRITEDATA, &body);
    try {
        transfer_->Perform();
    } catch (const ENetworkError& error) {
        if (body.tooLarge || error.code == CURLE_FILESIZE_EXCEEDED)
            throw TooLarge(answerLimit_);
        throw;
    }

    long status = 0;
    curl_easy_getinfo(transfer_->Native(), CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

} // namespace emissor::platform
