// One request on its way through the authority, and the books that the services keep.
#pragma once

#include "sandbox/authority/records.h"
#include "sandbox/authority/signatures.h"

#include <optional>

namespace emissor::sandbox {

struct Status {
    int cStat = 0;
    std::string xMotivo;

    /// With the text that the national manuals give the code.
    static Status Of(int cStat);
    std::string Fields() const { return Field("cStat", cStat) + Field("xMotivo", xMotivo); }
};

struct DpecRecord {
    std::string number;
    std::vector<std::string> keys;
    std::string answer;
};

struct Ledger {
    CertificateAuthority issuer;
    SignatureVerifier verifier;
    SchemaFolder schemas;

    std::vector<DocumentRecord> documents;
    std::vector<VoidedRange> voided;
    std::vector<Taxpayer> taxpayers;
    std::vector<DpecRecord> dpecs;
    std::map<std::string, std::vector<EventRecord>> unlinkedEvents; ///< by key, of notes that have not arrived
    std::map<std::string, std::string> receipts;                    ///< the protocols of each batch
    std::map<std::string, std::map<int, std::string>> cscs;         ///< by CNPJ root and identifier
    std::map<std::string, Identity> identities;
    int lastSerial = 0;

    DocumentRecord* Find(const std::string& key);
    /// A new fifteen-digit receipt or protocol number.
    std::string NextNumber(const std::string& stateCode);
    /// The certificate of a party that lives inside the sandbox, made when first needed.
    const Identity& IdentityOf(const std::string& name, const std::string& cnpj);
    /// What is wrong with the signature of a message in the name of this CNPJ, if anything.
    std::optional<Status> SignatureFault(const Xml& xml, const std::string& cnpj) const;
};

struct Call {
    Ledger& ledger;
    Xml message;
    std::string cUF;               ///< from the SOAP header
    std::optional<Status> refusal; ///< set when the message must be turned down as a whole
    std::optional<Status> verdict; ///< set when its documents or events must get this status

    std::string Version() const { return message.Attribute("", "versao"); }
    /// The fields tpAmb and verAplic, which open almost every answer.
    std::string Origin() const { return Environment() + Application(); }
    std::string Environment() const;
    static std::string Application() { return Field("verAplic", "SANDBOX-1"); }
    /// An answer's root element, in the request's namespace and version.
    std::string Answer(const std::string& name, const std::string& content) const;
    /// Layouts 3.00 and 3.10 give every time with its offset, and add some.
    bool IsLayout3() const { return Version().starts_with('3'); }
    std::string Time() const;
};

/// yyyy-mm-ddThh:nn:ss
std::string Now();
inline const std::string kOffset = "-03:00";

inline std::string IssuerOfKey(const std::string& key) {
    return key.size() == 44 ? key.substr(6, 14) : "";
}

} // namespace emissor::sandbox
