/*
 * Reads the fields of an X.509 certificate and uses its private key to sign and to identify a TLS
 * client. The constructor gathers what needs no key, so Info and Der answer without opening it.
 * SignRsaSha1 and PresentIn go through OpenKey, which fills the mutable `key_` on first use and
 * keeps it until CloseKey or a failed signature drops it.
 */
#include "platform/security/certificate.h"

#include "platform/security/digest.h"
#include "platform/security/openssl.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <array>

namespace emissor::platform {
namespace {

// The length comes from the ASN.1 value, since its bytes may include zeros and need no terminator.
std::string ContentOf(const ASN1_STRING* value) {
    return {reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
            static_cast<std::size_t>(ASN1_STRING_length(value))};
}

std::tm LocalTimeOf(const ASN1_TIME* moment) {
    std::tm time{};
    ASN1_TIME_to_tm(moment, &time);
    // The certificate's time is in UTC, so it must become seconds by timegm, not mktime. In a zone
    // three hours behind, 02:00 on 1 January then reads 23:00 on 31 December.
    const std::time_t seconds = ::timegm(&time);
    ::localtime_r(&seconds, &time);
    return time;
}

std::multimap<std::string, std::string> OtherNames(const X509* certificate) {
    const CHandle<GENERAL_NAMES, GENERAL_NAMES_free> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
    // A certificate without the extension gives a null list, whose count is -1; the loop does not
    // run and the map stays empty.
    std::multimap<std::string, std::string> values;
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        // Both pointers are borrowed from `names` and must not be freed here.
        ASN1_OBJECT* identifier = nullptr;
        ASN1_TYPE* value = nullptr;
        if (!GENERAL_NAME_get0_otherName(sk_GENERAL_NAME_value(names.get(), i), &identifier, &value))
            continue;
        // Issuers write the same value as an octet string or as any of the text types; only these three hold no string.
        if (value->type == V_ASN1_BOOLEAN || value->type == V_ASN1_NULL || value->type == V_ASN1_OBJECT)
            continue;
        std::array<char, 128> dotted{};
        // The final 1 asks for the dotted number even where the library knows a name for the
        // identifier.
        OBJ_obj2txt(dotted.data(), dotted.size(), identifier, 1);
        values.emplace(dotted.data(), ContentOf(value->value.asn1_string));
    }
    return values;
}

CertificateInfo InfoOf(const X509* certificate) {
    return {.serialNumber = ToHex(ContentOf(X509_get0_serialNumber(certificate))),
            .subject = NameText(X509_get_subject_name(certificate)),
            .issuer = NameText(X509_get_issuer_name(certificate)),
            .validFrom = LocalTimeOf(X509_get0_notBefore(certificate)),
            .validUntil = LocalTimeOf(X509_get0_notAfter(certificate)),
            .otherNames = OtherNames(certificate)};
}

std::string DerOf(const X509* certificate) {
    // The first call only measures. The second moves the pointer it is given past the end, hence
    // the separate `next`.
    std::string der(i2d_X509(certificate, nullptr), '\0');
    unsigned char* next = Bytes(der);
    i2d_X509(certificate, &next);
    return der;
}

} // namespace

Certificate::Certificate(CertificateParts parts) : parts_(std::make_unique<CertificateParts>(std::move(parts))) {
    const X509* certificate = parts_->certificate.get();
    info_ = InfoOf(certificate);
    info_.source = parts_->source;
    der_ = DerOf(certificate);
}

// Defined here because the unique_ptr can destroy CertificateParts only where that type is
// complete.
Certificate::~Certificate() = default;

void Certificate::OpenKey() const {
    // An empty result is not remembered as a failure: the next call asks `openKey` again.
    if (!key_)
        key_ = parts_->openKey();
    if (!key_)
        throw ENoPrivateKey("O certificado " + info_.serialNumber + " não tem chave privada.");
}

std::string Certificate::SignRsaSha1(std::string_view bytes) const {
    OpenKey();
    // Checked up front because a key of another kind, such as an elliptic curve one, could sign
    // too, but not with RSA.
    if (EVP_PKEY_get_base_id(key_.get()) != EVP_PKEY_RSA)
        throw ESigningFailed("A chave do certificado " + info_.serialNumber + " não é RSA.");

    CHandle<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    // This is the largest size a signature can take, 256 bytes for a 2048-bit key. Signing sets
    // `size` to the length really written, and the text is cut to it.
    std::size_t size = EVP_PKEY_get_size(key_.get());
    std::string signature(size, '\0');
    if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), Bytes(signature), &size, Bytes(bytes), bytes.size()) != 1) {
        // The reasons are collected before the cleanup can disturb them, and the context goes
        // before the key it works with.
        const std::string reasons = TakeOpenSslErrors();
        context.reset();
        CloseKey();
        throw ESigningFailed("A chave do certificado " + info_.serialNumber + " não assinou: " + reasons);
    }
    signature.resize(size);
    return signature;
}

CertificateInfo ReadCertificateInfo(std::string_view der) {
    const X509Handle certificate = CertificateOfDer(der);
    if (!certificate) {
        TakeOpenSslErrors();
        throw ECertificateError("O certificado não pôde ser lido.");
    }
    return InfoOf(certificate.get());
}

void Certificate::PresentIn(ssl_ctx_st* context) const {
    OpenKey();
    // The certificate goes in first, so that the library can check the key against it. After any
    // refusal `accepted` stays false and the remaining issuers are passed over.
    bool accepted = SSL_CTX_use_certificate(context, parts_->certificate.get()) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key_.get()) == 1;
    for (const auto& issuer : parts_->issuers)
        // A server has its own copy of the root, and an old root's SHA-1 self-signature would be refused here.
        if (accepted && (X509_get_extension_flags(issuer.get()) & EXFLAG_SS) == 0)
            accepted = SSL_CTX_add1_chain_cert(context, issuer.get()) == 1;
    if (!accepted)
        throw ECertificateError("O certificado " + info_.serialNumber + " não serve para TLS: " + TakeOpenSslErrors());
}

} // namespace emissor::platform
