/*
 * Gathers certificates from a folder of PKCS #12 files and from the tokens of a module, and finds
 * them by serial number. ReadStore makes each file, and the module as a whole, an attempt of its
 * own, so that one failure does not cost the others. ReadPkcs12 tells a wrong password from damage
 * by the exception type, which decides whether a file lands in `locked` or in `problems`.
 */
#include "platform/security/certificate_store.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/openssl.h"
#include "platform/security/token.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <openssl/pkcs12.h>
#include <openssl/provider.h>

namespace emissor::platform {
namespace {

bool IsCertificateFile(std::string_view name) {
    const std::string lower = ToLower(name);
    return lower.ends_with(".pfx") || lower.ends_with(".p12");
}

/// Many certificates in use were exported with RC2, which OpenSSL keeps in a provider of its own.
void AllowOldCiphers() {
    // Being static, it is loaded once in the process. The 1 keeps the default provider available
    // beside it, and a null result is let pass: files that do not need the old ciphers can still
    // be read.
    [[maybe_unused]] static const OSSL_PROVIDER* const legacy = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
}

/// The file is sound, but the password is not its own.
struct EWrongPassword : ECertificateError {
    using ECertificateError::ECertificateError;
};

CertificatePtr ReadPkcs12(const std::string& path, const std::string& password) {
    AllowOldCiphers();
    const std::string bytes = ReadFile(path);
    // The decoder moves this pointer forward, so it is kept apart from `bytes`.
    const unsigned char* next = Bytes(std::string_view(bytes));
    const CHandle<PKCS12, PKCS12_free> file(d2i_PKCS12(nullptr, &next, static_cast<long>(bytes.size())));

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* others = nullptr;
    const bool opened = file && PKCS12_parse(file.get(), password.c_str(), &key, &certificate, &others) == 1;
    // Must be read before the queue is cleared below. It counts only when the file did not open.
    const bool wrongPassword = ERR_GET_REASON(ERR_peek_last_error()) == PKCS12_R_MAC_VERIFY_FAILURE;
    // The library's reasons are in English and name its own routines; the clerk needs the file and what is wrong.
    ERR_clear_error();
    // The message is the bare path, because ReadStore copies it into `locked` as the file's name.
    if (!opened && wrongPassword)
        throw EWrongPassword(path);
    if (!file)
        throw ECertificateError(fmt::format(
            "O arquivo {} não pôde ser lido: não é um certificado PKCS #12 (.pfx ou .p12) ou está danificado.", path));
    if (!opened)
        throw ECertificateError(fmt::format(
            "O arquivo {} não pôde ser lido: o certificado está danificado ou foi gravado de uma forma não suportada.",
            path));

    CertificateParts parts;
    parts.source = path;
    // The lambda owns the key, so closing a Certificate's key does not destroy it and the next
    // opening returns the same one. A file without a key yields null here, which OpenKey reports
    // only when the key is needed.
    parts.openKey = [shared = SharedKey(key, EVP_PKEY_free)] { return shared; };
    // Without a key to tell which certificate is the holder's, it is the first.
    parts.certificate.reset(certificate ? certificate : sk_X509_shift(others));
    // Shifting takes each certificate off the stack and hands its ownership to `parts`, so that
    // afterwards only the empty stack is left to free.
    while (X509* issuer = sk_X509_shift(others))
        parts.issuers.emplace_back(issuer);
    sk_X509_free(others);
    if (!parts.certificate)
        throw ECertificateError(fmt::format("O arquivo {} não contém certificado.", path));
    return std::make_shared<Certificate>(std::move(parts));
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
    // "00AB" becomes "AB". For "000" the search finds nothing, and the size stands in for npos,
    // giving an empty text.
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

} // namespace

CertificatePtr StoreContents::WithSerial(std::string_view serialNumber,
                                         const std::function<bool(const CertificateInfo&)>& preferred) const {
    CertificatePtr first;
    for (const auto& certificate : certificates) {
        if (WithoutLeadingZeros(certificate->Info().serialNumber) != WithoutLeadingZeros(serialNumber))
            continue;
        // If two certificates share the serial and `preferred` takes the second, that one is
        // returned; if it takes neither, the first is.
        if (!preferred || preferred(certificate->Info()))
            return certificate;
        if (!first)
            first = certificate;
    }
    return first;
}

std::vector<std::string> StoreContents::AllProblems() const {
    // Works on a copy, so that repeated calls do not pile up sentences in `problems`.
    std::vector<std::string> all = problems;
    for (const std::string& file : locked)
        all.push_back(fmt::format("A senha informada não abre o arquivo {}.", file));
    return all;
}

StoreContents ReadStore(const CertificateStore& store, const std::string& secret) {
    StoreContents contents;
    // EWrongPassword is itself a runtime_error, so its handler must stand first or locked files
    // would be listed as problems.
    const auto attempt = [&](const auto& read) {
        try {
            read();
        } catch (const EWrongPassword& locked) {
            contents.locked.emplace_back(locked.what());
        } catch (const std::runtime_error& error) {
            contents.problems.emplace_back(error.what());
        }
    };
    if (!store.folder.empty())
        for (const auto& name : ListFiles(store.folder))
            if (IsCertificateFile(name))
                attempt([&] { contents.certificates.push_back(ReadPkcs12(JoinPath(store.folder, name), secret)); });
    // ReadTokens finishes before the loop adds anything: if it raises, the module contributes one
    // problem and no certificates, while those from the files stay.
    if (!store.pkcs11Module.empty())
        attempt([&] {
            for (auto& certificate : ReadTokens(store.pkcs11Module, secret))
                contents.certificates.push_back(std::move(certificate));
        });
    return contents;
}

} // namespace emissor::platform
