// A certificate with the use of its private key, whether that lies in a file or on a token.
#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct evp_pkey_st;
struct ssl_ctx_st;

namespace emissor::platform {

struct ECertificateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The certificate was stored without its private key.
struct ENoPrivateKey : ECertificateError {
    using ECertificateError::ECertificateError;
};

/// The key is at hand but did not sign.
struct ESigningFailed : ECertificateError {
    using ECertificateError::ECertificateError;
};

struct CertificateInfo {
    std::string serialNumber; ///< upper-case hexadecimal
    std::string subject;      ///< "CN=..., O=..., C=BR"
    std::string issuer;
    std::tm validFrom{};  ///< local time
    std::tm validUntil{}; ///< local time
    /// The "other names" of the subject's alternative name, by dotted object identifier, each as often as it stands.
    std::multimap<std::string, std::string> otherNames;
    /// Where the store found it: the file's path, or "token" and the token's label. Empty for one read from bytes.
    std::string source;
};

struct CertificateParts;

/// The key is opened when it is first used, so that reading a certificate never presents a PIN.
class Certificate {
public:
    explicit Certificate(CertificateParts parts);
    ~Certificate();

    const CertificateInfo& Info() const { return info_; }
    const std::string& Der() const { return der_; }

    /// The RSA signature (PKCS #1 v1.5) over the SHA-1 of the bytes.
    std::string SignRsaSha1(std::string_view bytes) const;

    /// Raises ECertificateError when the key cannot be used, as after a wrong PIN.
    void OpenKey() const;
    /// Makes this the client certificate of a TLS context, followed by the issuers that were stored with it.
    void PresentIn(ssl_ctx_st* context) const;
    /// The next use opens the key anew. After a failure this reaches a token that was pulled out and put back.
    void CloseKey() const { key_.reset(); }

private:
    std::unique_ptr<CertificateParts> parts_;
    CertificateInfo info_;
    std::string der_;
    mutable std::shared_ptr<evp_pkey_st> key_;
};

using CertificatePtr = std::shared_ptr<const Certificate>;

/// What a certificate in DER form, such as one that a signature carries, says of its holder. Raises ECertificateError
/// when the bytes are no certificate.
CertificateInfo ReadCertificateInfo(std::string_view der);

} // namespace emissor::platform
