// A certification authority made up on the spot, and the certificates it issues to firms, persons and servers.
#pragma once

#include <ctime>
#include <memory>
#include <string>

struct evp_pkey_st;
struct x509_st;

namespace emissor::sandbox {

/// A certificate with its private key. The key leaves memory only under a password.
struct Identity {
    std::shared_ptr<x509_st> certificate;
    std::shared_ptr<evp_pkey_st> key;

    /// In capital hexadecimal digits.
    std::string SerialNumber() const;
    std::string CertificatePem() const;
    std::string CertificateDer() const;
    std::string EncryptedKeyPem(const std::string& password) const;
    /// The bytes of a ".pfx" file.
    std::string Pkcs12(const std::string& password) const;
};

/// In seconds since 1970, UTC.
struct Validity {
    /// 1 January 2010: well before the dates of the sample documents, whose signers are judged as things stood when
    /// the documents were issued.
    std::time_t from = 1262304000;
    /// 0 for a year from now.
    std::time_t until = 0;
};

class CertificateAuthority {
public:
    CertificateAuthority();
    /// One whose root is an intermediate certificate of that name, issued by the other's root.
    CertificateAuthority(const CertificateAuthority& above, const std::string& name);

    std::string RootPem() const { return root_.CertificatePem(); }
    const Identity& Root() const { return root_; }

    /// An RSA company certificate that carries the CNPJ as ICP-Brasil does, for signing and for TLS.
    /// A serial number, in hexadecimal digits, is random unless given: only an issuer keeps serial numbers apart.
    Identity IssueFirm(const std::string& name, const std::string& cnpj, Validity validity = {},
                       const std::string& serialNumber = {}) const;
    /// A person's RSA certificate that carries the date of birth (ddmmyyyy) and the CPF as ICP-Brasil does.
    Identity IssuePerson(const std::string& name, const std::string& birthDate, const std::string& cpf) const;
    /// A company's RSA certificate whose alternative name is written as given, in OpenSSL's words
    /// ("otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181,..."), to name its holder as no issuer should.
    Identity IssueNaming(const std::string& commonName, const std::string& alternativeName) const;
    /// For an IP address or a host name.
    Identity IssueServer(const std::string& host = "127.0.0.1") const;

private:
    Identity root_;
};

/// The CNPJ that a company certificate carries, or the empty text.
std::string CnpjOf(const x509_st& certificate);

} // namespace emissor::sandbox
