#include "platform/net/transfer.h"

#include "platform/paths.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace emissor::platform {
namespace {

ENetworkError StartFailure(CURLcode code) {
    return {ENetworkError::Step::Open, code, NetworkErrorText(code)};
}

CURL* NewHandle() {
    StartNetworking();
    CURL* handle = curl_easy_init();
    if (!handle)
        throw StartFailure(CURLE_FAILED_INIT);
    return handle;
}

} // namespace

void StartNetworking() {
    // Never undone: the host may be using libcurl too.
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK)
        throw StartFailure(started);
}

std::string AnswerLimitText(std::size_t limit) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    return limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB" : std::to_string(limit) + " bytes";
}

std::string NetworkErrorText(int code) {
    return curl_easy_strerror(code >= 0 && code < CURL_LAST ? static_cast<CURLcode>(code) : CURL_LAST);
}

CurlList MakeCurlList(const std::vector<std::string>& items) {
    CurlList list;
    for (const auto& item : items) {
        curl_slist* head = curl_slist_append(list.get(), item.c_str());
        if (!head)
            throw std::bad_alloc();
        if (!list)
            list.reset(head);
    }
    return list;
}

Transfer::Transfer(ConnectionOptions options, const char* protocols)
    : options_(std::move(options)), handle_(NewHandle()) {
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_NOSIGNAL, 1L); // signals belong to the host
    Set(CURLOPT_ERRORBUFFER, detail_.data());
    Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    Set(CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    Set(CURLOPT_SSL_CTX_FUNCTION, PrepareTls);
    Set(CURLOPT_SSL_CTX_DATA, this);

    // The system's folder of roots is read on demand. Its bundle holds the same ones, and parsing that for every
    // connection takes longer than the call itself.
    char* rootsFolder = nullptr;
    if (curl_easy_getinfo(Native(), CURLINFO_CAPATH, &rootsFolder) == CURLE_OK && rootsFolder)
        Set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
}

CURLcode Transfer::PrepareTls(CURL*, void* context, void* self) noexcept {
    auto& transfer = *static_cast<Transfer*>(self);
    auto* tls = static_cast<SSL_CTX*>(context);
    const auto fail = [&](Step step, CURLcode code, const std::string& message) {
        ERR_clear_error();
        transfer.tlsFailure_.emplace(step, code, message);
        return code;
    };
    try {
        const std::string& roots = transfer.options_.extraRootsFile;
        if (!roots.empty() && SSL_CTX_load_verify_file(tls, NativePath(roots).c_str()) != 1)
            return fail(Step::Exchange, CURLE_SSL_CACERT_BADFILE,
                        "O arquivo de raízes confiáveis " + roots + " não pôde ser lido");
        if (const auto& certificate = transfer.options_.clientCertificate)
            certificate->PresentIn(tls);
        return CURLE_OK;
    } catch (const std::exception& error) {
        return fail(Step::ClientCertificate, CURLE_SSL_CERTPROBLEM, error.what());
    }
}

void Transfer::Perform() {
    tlsFailure_.reset();
    const CURLcode code = curl_easy_perform(Native());
    if (code == CURLE_OK)
        return;
    if (tlsFailure_)
        throw *tlsFailure_;
    std::string message = NetworkErrorText(code);
    if (detail_.front() != '\0' && message != detail_.data())
        message.append(" (").append(detail_.data()).append(")");
    throw ENetworkError(code == CURLE_URL_MALFORMAT ? Step::Address : Step::Exchange, code, message);
}

} // namespace emissor::platform
