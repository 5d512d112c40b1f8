// A strict stand-in for the tax authorities: every NF-e and MDF-e service on one HTTPS port of 127.0.0.1.
//
// It demands a client certificate, validates each request against its schema, verifies signatures with xmlsec, wants
// the signer's CNPJ root to be the issuer's, and remembers what it authorised. It applies no tax arithmetic, and
// shares no XML code with the plug-in, or it would share its mistakes.
#pragma once

#include "sandbox/authority/records.h"
#include "sandbox/certificates.h"

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace emissor::sandbox {

enum class Service {
    Status,
    Batch,
    Receipt,
    Situation,
    Event,
    Voiding,
    Register,
    DpecSend,
    DpecQuery,
    Addressed,
    Download,
    Distribution,
    Csc,
    MdfeStatus,
    MdfeBatch,
    MdfeReceipt,
    MdfeSituation,
    MdfeEvent,
    MdfeNotClosed
};

/// Something to go wrong with the next requests of a service, as in `{Fault::Reject, 656, "Consumo Indevido"}`.
struct Fault {
    enum Kind {
        // The request is not carried out.
        Reject,    ///< the whole message is answered with cStat and xMotivo; for a receipt, 105 keeps it in process
        HtmlPage,  ///< a web server's error page, titled "Service Unavailable"
        SoapFault, ///< status 500 with a SOAP fault
        // Each note, manifest or event of the message gets cStat and xMotivo: 150, a denial or a rejection.
        Verdict,
        // The request is carried out, and its answer comes to harm.
        Drop,     ///< the connection breaks
        Stall,    ///< as Drop, after `stall` has passed
        CutOff,   ///< only the first two thirds arrive, in a complete HTTP answer
        NoResult, ///< an envelope with an empty body
        Foreign,  ///< every access key in it is another document's
        Edit      ///< `edit` rewrites the envelope
    };
    static constexpr int kAlways = std::numeric_limits<int>::max();

    Kind kind = Reject;
    int cStat = 0;
    std::string xMotivo;
    int times = 1;
    std::chrono::milliseconds stall{1000};
    std::function<std::string(std::string)> edit;
};

struct ReceivedRequest {
    Service service;
    std::string target; ///< the path with its query
    std::string soapAction;
    std::string envelope;
    std::string message; ///< the content of the data element, as received
    std::string answer;  ///< the content of the result element, before any harm
};

struct AuthorityOptions {
    std::string schemaFolder;  ///< from InstallSchemas; a message that has no schema there need only be well formed
    std::string requestFolder; ///< when set, each message is written there as NNNN-<root element>.xml
    std::string serverName = "127.0.0.1"; ///< whom the server's certificate is issued to
};

/// A purchase from another firm, for the services that list and hand out notes addressed to this one.
struct SupplierNote {
    std::string recipientCnpj;
    std::string recipientName;
    int number = 1;
    std::string product = "TECIDO ALGODAO & LINHO";
    std::string total = "1250.00";
};

class Authority {
public:
    /// Trusts the clients and signers that this certification authority vouches for.
    explicit Authority(const CertificateAuthority& issuer, AuthorityOptions options = {});
    ~Authority();

    /// "127.0.0.1:port": the value for every host role.
    std::string Host() const;

    /// A service's faults strike in the order given.
    void Inject(Service service, Fault fault);
    void ClearFaults();

    /// Has the sandbox's supplier issue and sign the note, authorises it, and gives its access key.
    std::string AddSupplierNote(const SupplierNote& note);
    void AddTaxpayer(Taxpayer taxpayer);

    std::vector<ReceivedRequest> Requests() const;
    std::vector<ReceivedRequest> Requests(Service service) const;
    /// The notes and manifests that got a protocol, in order.
    std::vector<DocumentRecord> Documents() const;
    std::optional<DocumentRecord> Document(const std::string& key) const;
    std::vector<VoidedRange> VoidedRanges() const;

private:
    struct Office;
    std::unique_ptr<Office> office_;
};

} // namespace emissor::sandbox
