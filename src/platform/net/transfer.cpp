#include "platform/net/transfer.h"

#include "platform/paths.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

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

bool Transfer::RequestWentOut() const {
    // Connected, through the proxy's tunnel when there is one, and secured: the request was at least about to go.
    curl_off_t ready = 0;
    long proxyAnswer = 0;
    curl_easy_getinfo(Native(), CURLINFO_HTTP_CONNECTCODE, &proxyAnswer);
    return proxyAnswer < 300 && curl_easy_getinfo(Native(), CURLINFO_PRETRANSFER_TIME_T, &ready) == CURLE_OK &&
           ready > 0;
}

std::string Transfer::FailureText(CURLcode code) const {
    std::string message = NetworkErrorText(code);
    if (code == CURLE_PEER_FAILED_VERIFICATION) {
        long verdict = X509_V_OK;
        curl_easy_getinfo(Native(), CURLINFO_SSL_VERIFYRESULT, &verdict);
        switch (verdict) {
        case X509_V_OK:
            return message;
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return message + ": ele não é do nome do servidor chamado";
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return message + ": ele está vencido";
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return message + ": ele ainda não é válido";
        case X509_V_ERR_CERT_REVOKED:
            return message + ": ele foi revogado";
        default:
            // OpenSSL checks the name within the chain's verification, and may tell either.
            return message + ": ele não é de uma autoridade certificadora confiável, ou não é do servidor chamado";
        }
    }
    long proxyAnswer = 0;
    if (curl_easy_getinfo(Native(), CURLINFO_HTTP_CONNECTCODE, &proxyAnswer) == CURLE_OK && proxyAnswer >= 300)
        message += ": o servidor proxy respondeu " + std::to_string(proxyAnswer) +
                   (proxyAnswer == 407 ? " (usuário ou senha do proxy recusados)" : "");
    return message;
}

void Transfer::Perform() {
    tlsFailure_.reset();
    const CURLcode code = curl_easy_perform(Native());
    if (code == CURLE_OK)
        return;
    if (tlsFailure_)
        throw *tlsFailure_;
    // libcurl's own words are English: the clerk reads ours, with libcurl's code for whoever looks further.
    throw ENetworkError(code == CURLE_URL_MALFORMAT ? Step::Address : Step::Exchange, code, FailureText(code),
                        RequestWentOut());
}

} // namespace emissor::platform
