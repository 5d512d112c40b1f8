// What the sources of this folder share of OpenSSL. Nothing outside the folder includes it.
#pragma once

#include "platform/c_handle.h"

#include <openssl/bio.h>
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
    /// CertificateInfo::source.
    std::string source;
};

inline unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

inline const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// As "CN=..., O=..., C=BR".
inline std::string NameText(const X509_NAME* name) {
    const CHandle<BIO, BIO_free> sink(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(sink.get(), name, 0, XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | ASN1_STRFLGS_UTF8_CONVERT);
    char* text = nullptr;
    const long size = BIO_get_mem_data(sink.get(), &text);
    return {text, text + size};
}

/// The certificate that the bytes hold, all of them, or nothing.
inline X509Handle CertificateOfDer(std::string_view der) {
    const unsigned char* next = Bytes(der);
    X509Handle certificate(d2i_X509(nullptr, &next, static_cast<long>(der.size())));
    if (next != Bytes(der) + der.size())
        certificate.reset();
    return certificate;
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
