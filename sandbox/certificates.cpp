/*
 * Makes X.509 certificates with OpenSSL, each paired with its private key in an Identity. The
 * CertificateAuthority constructors and methods choose a key type, a common name and extensions,
 * and hand them to Issue, which builds and signs the certificate with the authority's root, or
 * with its own key when there is no issuer. Identity's methods write the result out as text or
 * bytes through Written, and CnpjOf reads back the number that IssueFirm put in. OpenSSL failures
 * checked by Require surface as std::runtime_error.
 */
#include "sandbox/certificates.h"

#include "platform/c_handle.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <vector>

namespace emissor::sandbox {
namespace {

using platform::CHandle;
using Extensions = std::vector<std::pair<int, std::string>>;

// IssueFirm writes the CNPJ under this identifier and CnpjOf looks for the same one, so the two
// must stay in step.
const std::string kCnpjOid = "2.16.76.1.3.3";
const std::string kPersonOid = "2.16.76.1.3.1";
constexpr long kDay = 24 * 3600;

// Reports the oldest error in OpenSSL's queue for this thread, which may have been left by an
// earlier call that nobody checked.
void Require(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error(std::string("Sandbox certificate: ") + ERR_error_string(ERR_get_error(), nullptr));
}

// Runs a writer on a memory BIO and returns what it wrote. The writer must return a positive
// number on success, as the OpenSSL functions used here do.
template <typename Writer>
std::string Written(Writer write) {
    const CHandle<BIO, BIO_free> memory(BIO_new(BIO_s_mem()));
    Require(write(memory.get()) > 0);
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &bytes);
    // Copied by size, because DER may contain zero bytes, and copied at all because the bytes go
    // away with the BIO.
    return std::string(bytes, size);
}

// The -1 appends the entry after those already present, and the 0 gives it a set of its own, so
// the name keeps the order of the calls. OpenSSL refuses a value too long for its field, which
// raises here.
void AddName(X509_NAME* name, const char* field, const std::string& value) {
    Require(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.data()),
                                       static_cast<int>(value.size()), -1, 0));
}

/// Without an issuer the certificate signs itself.
Identity Issue(EVP_PKEY* key, const std::string& commonName, const Extensions& extensions, const Identity* issuer,
               Validity validity = {}, const std::string& serialNumber = {}) {
    // Takes ownership of the key at once, so it is freed even if a later step throws. Callers can
    // therefore pass a freshly made key straight in, and a null one is caught by the Require
    // below.
    const Identity identity{{X509_new(), X509_free}, {key, EVP_PKEY_free}};
    X509* certificate = identity.certificate.get();
    Require(key && certificate);
    // For a self-signed certificate the signer is the very certificate being built, so its subject
    // and key must be set before they are read as the issuer's.
    const Identity& signer = issuer ? *issuer : identity;

    // Must start as null: BN_hex2bn then allocates the number, and serial takes it over.
    BIGNUM* given = nullptr;
    if (!serialNumber.empty())
        Require(BN_hex2bn(&given, serialNumber.c_str()) > 0);
    const CHandle<BIGNUM, BN_free> serial(given ? given : BN_new());
    // Exactly 63 bits with the top one set: never zero, and positive in eight bytes without a
    // leading zero byte.
    if (!given)
        Require(BN_rand(serial.get(), 63, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY));
    BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate));
    X509_set_version(certificate, X509_VERSION_3);
    Require(ASN1_TIME_set(X509_getm_notBefore(certificate), validity.from) != nullptr);
    if (validity.until != 0)
        Require(ASN1_TIME_set(X509_getm_notAfter(certificate), validity.until) != nullptr);
    else
        X509_gmtime_adj(X509_getm_notAfter(certificate), 365 * kDay);
    X509_set_pubkey(certificate, key);
    AddName(X509_get_subject_name(certificate), "C", "BR");
    AddName(X509_get_subject_name(certificate), "O", "Emissor Sandbox");
    AddName(X509_get_subject_name(certificate), "CN", commonName);
    X509_set_issuer_name(certificate, X509_get_subject_name(signer.certificate.get()));

    X509V3_CTX context;
    X509V3_set_ctx(&context, signer.certificate.get(), certificate, nullptr, nullptr, 0);
    // The subject identifier is a hash of the public key set above. The authority identifier
    // copies the signer's subject identifier, which for a self-signed certificate is the one added
    // just before it; hence this order.
    Extensions all = {{NID_subject_key_identifier, "hash"}, {NID_authority_key_identifier, "keyid"}};
    all.insert(all.end(), extensions.begin(), extensions.end());
    for (const auto& [nid, value] : all) {
        const CHandle<X509_EXTENSION, X509_EXTENSION_free> extension(
            X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
        Require(extension && X509_add_ext(certificate, extension.get(), -1));
    }
    // The signature covers the names, dates, key and extensions, so it comes last. A change made
    // after it would invalidate the certificate.
    Require(X509_sign(certificate, signer.key.get(), EVP_sha256()) > 0);
    return identity;
}

// Only a firm's key must be RSA. Curve keys take no time to make, and every test makes some.
EVP_PKEY* CurveKey() {
    return EVP_EC_gen("P-256");
}

// Without CA:TRUE and keyCertSign, verifiers would reject the certificates that this one signs.
const Extensions kAuthority = {{NID_basic_constraints, "critical,CA:TRUE"},
                               {NID_key_usage, "critical,keyCertSign,cRLSign"}};
// Allows signing and the client side of TLS. The server side needs serverAuth, which only
// IssueServer gives.
const Extensions kSigner = {{NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment"},
                            {NID_ext_key_usage, "clientAuth,emailProtection"}};

} // namespace

std::string Identity::SerialNumber() const {
    return Written([&](BIO* out) { return i2a_ASN1_INTEGER(out, X509_get0_serialNumber(certificate.get())); });
}

std::string Identity::CertificatePem() const {
    return Written([&](BIO* out) { return PEM_write_bio_X509(out, certificate.get()); });
}

std::string Identity::CertificateDer() const {
    return Written([&](BIO* out) { return i2d_X509_bio(out, certificate.get()); });
}

// PKCS#8 in PEM, encrypted with AES-256 under a key derived from the password.
std::string Identity::EncryptedKeyPem(const std::string& password) const {
    return Written([&](BIO* out) {
        return PEM_write_bio_PKCS8PrivateKey(out, key.get(), EVP_aes_256_cbc(), password.data(),
                                             static_cast<int>(password.size()), nullptr, nullptr);
    });
}

std::string Identity::Pkcs12(const std::string& password) const {
    // The zeros choose OpenSSL's default ciphers and iteration counts. No chain goes into the
    // bundle, so whoever loads it must get the issuer's certificate elsewhere.
    const CHandle<PKCS12, PKCS12_free> bundle(
        PKCS12_create(password.c_str(), nullptr, key.get(), certificate.get(), nullptr, 0, 0, 0, 0, 0));
    Require(bundle != nullptr);
    return Written([&](BIO* out) { return i2d_PKCS12_bio(out, bundle.get()); });
}

CertificateAuthority::CertificateAuthority() : root_(Issue(CurveKey(), "AC Sandbox", kAuthority, nullptr)) {}

// The new authority keeps its own certificate and key and holds no reference to the one above,
// which may be destroyed first. RootPem then gives the intermediate certificate, not the
// self-signed one at the top.
CertificateAuthority::CertificateAuthority(const CertificateAuthority& above, const std::string& name)
    : root_(Issue(CurveKey(), name, kAuthority, &above.root_)) {}

Identity CertificateAuthority::IssueFirm(const std::string& name, const std::string& cnpj, Validity validity,
                                         const std::string& serialNumber) const {
    // 49 for the name, 1 for the colon and 14 for the CNPJ make 64. A longer common name would
    // fail in AddName.
    constexpr std::size_t kLongestName = 49; // a common name holds 64 characters, the colon and the CNPJ among them
    Extensions extensions = kSigner;
    extensions.emplace_back(NID_subject_alt_name, "otherName:" + kCnpjOid + ";OCTETSTRING:" + cnpj);
    return Issue(EVP_RSA_gen(2048), name.substr(0, kLongestName) + ":" + cnpj, extensions, &root_, validity,
                 serialNumber);
}

Identity CertificateAuthority::IssuePerson(const std::string& name, const std::string& birthDate,
                                           const std::string& cpf) const {
    // After the CPF come the NIS, the identity card and its issuer, here unknown and so zeros.
    const std::string person = birthDate + cpf + std::string(11, '0') + std::string(15, '0') + "SSPSP ";
    Extensions extensions = kSigner;
    extensions.emplace_back(NID_subject_alt_name, "otherName:" + kPersonOid + ";OCTETSTRING:" + person);
    return Issue(EVP_RSA_gen(2048), name + ":" + cpf, extensions, &root_);
}

// The common name is not shortened here, so more than 64 characters raise an error. Commas in the
// alternative name separate several entries, which lets one certificate carry several names.
Identity CertificateAuthority::IssueNaming(const std::string& commonName, const std::string& alternativeName) const {
    Extensions extensions = kSigner;
    extensions.emplace_back(NID_subject_alt_name, alternativeName);
    return Issue(EVP_RSA_gen(2048), commonName, extensions, &root_);
}

Identity CertificateAuthority::IssueServer(const std::string& host) const {
    const bool address = host.find_first_not_of("0123456789.") == std::string::npos;
    return Issue(CurveKey(), host,
                 {{NID_ext_key_usage, "serverAuth"}, {NID_subject_alt_name, (address ? "IP:" : "DNS:") + host}},
                 &root_);
}

std::string CnpjOf(const X509& certificate) {
    const CHandle<GENERAL_NAMES, GENERAL_NAMES_free> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(&certificate, NID_subject_alt_name, nullptr, nullptr)));
    const CHandle<ASN1_OBJECT, ASN1_OBJECT_free> wanted(OBJ_txt2obj(kCnpjOid.c_str(), 1));
    // Without the extension names is null, its count is -1 and the loop does not run. The first
    // entry with the right identifier and an octet string wins; a certificate from IssuePerson
    // carries another identifier and gives the empty text.
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        ASN1_OBJECT* oid = nullptr;
        ASN1_TYPE* value = nullptr;
        if (GENERAL_NAME_get0_otherName(sk_GENERAL_NAME_value(names.get(), i), &oid, &value) &&
            OBJ_cmp(oid, wanted.get()) == 0 && value->type == V_ASN1_OCTET_STRING)
            return std::string(reinterpret_cast<const char*>(value->value.octet_string->data),
                               value->value.octet_string->length);
    }
    return "";
}

} // namespace emissor::sandbox
