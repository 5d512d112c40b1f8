// What the sources of this folder share of OpenSSL. Nothing outside the folder includes it.
#pragma once

#include "platform/c_handle.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::platform {

using X509Handle = CHandle<X509, X509_free>;
using SharedKey = std::shared_ptr<EVP_PKEY>;

/// What a file or a token yields for one certificate.
struct CertificateParts {
    X509Handle certificate;
    std::vector<X509Handle> issuers;
    /// Raises ECertificateError, or gives nothing when the certificate came without its key.
    std::function<SharedKey()> openKey;
};

inline unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

inline const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// Empties the thread's error queue, where a forgotten entry would be blamed on the next TLS connection.
inline std::string TakeOpenSslErrors() {
    std::string reasons;
    while (const unsigned long code = ERR_get_error())
        if (const char* reason = ERR_reason_error_string(code))
            reasons.append(reasons.empty() ? "" : "; ").append(reason);
    return reasons;
}

} // namespace emissor::platform
