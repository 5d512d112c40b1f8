/*
 * Decides whether a certificate may sign and leads to a trusted root at a chosen moment.
 * VerifyChain reads the certificate, checks its key usage, loads the trusted file, picks the
 * moment and lets OpenSSL build and check the chain. A normal return is the only sign of success;
 * each refusal is an ECertificateError.
 */
#include "platform/security/certificate_chain.h"

#include "platform/paths.h"
#include "platform/security/certificate.h"
#include "platform/security/openssl.h"

#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <fmt/core.h>

#include <algorithm>

namespace emissor::platform {
namespace {

// Certificate times are in UTC, as is UseSpan, so the two can be compared directly.
std::time_t SecondsOf(const ASN1_TIME* moment) {
    std::tm time{};
    ASN1_TIME_to_tm(moment, &time);
    return ::timegm(&time);
}

std::string ReasonOf(int error) {
    switch (error) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return "ainda não era válido";
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return "já tinha vencido";
    // The same name as a trusted root's is no proof: only the root's key is.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return "não leva a uma raiz confiável";
    default:
        // Other errors keep OpenSSL's own wording, in English.
        return X509_verify_cert_error_string(error);
    }
}

} // namespace

void VerifyChain(std::string_view der, const std::string& trustedPemFile, UseSpan used) {
    const X509Handle certificate = CertificateOfDer(der);
    if (!certificate) {
        TakeOpenSslErrors();
        throw ECertificateError("O certificado não pôde ser lido.");
    }
    const std::string subject = NameText(X509_get_subject_name(certificate.get()));
    // Without the key usage extension nothing is restricted. With it, either of the two bits is
    // enough.
    if ((X509_get_extension_flags(certificate.get()) & EXFLAG_KUSAGE) != 0 &&
        (X509_get_key_usage(certificate.get()) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
        throw ECertificateError(fmt::format("o certificado {} não serve para assinar", subject));

    const CHandle<X509_STORE, X509_STORE_free> store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), NativePath(trustedPemFile).c_str()) != 1) {
        const std::string reasons = TakeOpenSslErrors();
        throw ECertificateError(
            fmt::format("o arquivo de raízes confiáveis {} não pôde ser lido ({})", trustedPemFile, reasons));
    }
    // A document dated by its day alone may have been signed at any time of it, even by a certificate issued that
    // morning.
    const std::time_t at = std::clamp(SecondsOf(X509_get0_notBefore(certificate.get())), used.earliest,
                                      std::max(used.earliest, used.latest));
    const CHandle<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
    // The null means that no extra certificates are offered: intermediates must come from the
    // trusted file.
    bool leads = context && X509_STORE_CTX_init(context.get(), store.get(), certificate.get(), nullptr) == 1;
    if (leads) {
        // The time must be set after the init and before the check, which otherwise uses the
        // present. For a span of 50 to 150, a certificate valid from 100 is checked at 100, one
        // from 10 at 50, and one from 200 at 150, where it is not yet valid.
        X509_STORE_CTX_set_time(context.get(), 0, at);
        leads = X509_verify_cert(context.get()) == 1;
    }
    const int error = context ? X509_STORE_CTX_get_error(context.get()) : X509_V_ERR_UNSPECIFIED;
    // This may be an issuer rather than the certificate asked about, and the message then names
    // that one. It is borrowed from `context`.
    const X509* failed = context ? X509_STORE_CTX_get_current_cert(context.get()) : nullptr;
    TakeOpenSslErrors();
    if (!leads)
        throw ECertificateError(fmt::format(
            "o certificado {} {}", failed ? NameText(X509_get_subject_name(failed)) : subject, ReasonOf(error)));
}

} // namespace emissor::platform
