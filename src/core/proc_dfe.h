// The protocol of any fiscal document, and the joining of the signed document with it (nfeProc, mdfeProc).
#pragma once

#include "core/codes.h"
#include "core/date_time.h"
#include "core/xml/gerador.h"
#include "core/xml/xml_group.h"

#include <optional>
#include <string>
#include <string_view>

namespace emissor::core {

/// A protocol's status as the layout writes it, three digits and nothing else: "1a0b0" or "10 0" is no 100. Nothing
/// for any other text.
std::optional<int> StatusCode(std::string_view text);
/// The status of the cStat field of a group, or 0 when it is none.
int ReadStatus(const XmlGroup& fields);

/// What the words of a protocol's reason tell, without regard to case and accents, since the authorities write both
/// "Rejeicao" and "Rejeição". A cancellation's words come before a rejection's, and these before an authorisation's.
enum class ReasonWords { Authorised, Rejected, Cancelled, Other };
ReasonWords WordsOfReason(std::string_view reason);
/// Whether a protocol says by its reason what its code says: a document's record follows the reason, so a denial or a
/// cancellation whose text says "Autorizado", or the reverse, would be recorded as what it is not. A code that is no
/// authorisation (100, 150), denial (110, 301, 302) or cancellation (101, 151, 155) agrees with any reason.
bool ReasonAgreesWithStatus(int status, std::string_view reason);

/// What tells one kind of document from another.
struct ProcNames {
    /// The signed root, such as "NFe". It also starts the Id and ends the tags protNFe and chNFe.
    std::string_view document;
    std::string_view proc;
    std::string_view xmlns;
    /// How the alerts name the document's file and its key.
    std::string_view fileAlertTag;
    std::string_view keyDescription;
    /// Whether a protocol that is written here gets an Id attribute.
    bool identifiesProtocol = false;
};

/// Every Build operation copies the signed element byte for byte into Gerador.ArquivoFormatoXML, sets Key() from it and
/// returns true. Without a real protocol (a number, given for that key) it returns false and leaves an alert, no text.
class TProcDFe {
public:
    TGerador Gerador;
    TTipoAmbiente tpAmb{};
    std::string verAplic;
    TDateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    /// The versao attribute of what is built, such as "3.10".
    std::string Versao;

    /// The member chNFe or chMDFe.
    virtual std::string& Key() = 0;

    /// Fills the protocol's fields from the text of a protNFe, protMDFe or infProt element.
    void ReadProtocol(std::string_view element);
    /// The same from a group: in a plain text, the infProt element itself.
    void ReadProtocol(const XmlGroup& protocol);

    /// The fields as a protNFe or protMDFe element. From layout 3.00 on its time carries the offset of that state.
    std::string ProtocolElement(std::string_view versao, int cUF, bool withId = false);

protected:
    /// The names must outlive the object.
    explicit TProcDFe(const ProcNames& names) : names_(&names) {}
    ~TProcDFe() = default;

    /// At most one of the two answers may be named. A file that exists but cannot be read raises EFileError.
    bool BuildFromFiles(const std::string& documentPath, const std::string& receiptPath,
                        const std::string& situationPath);

private:
    struct SignedElement {
        std::string text;
        std::string key;
    };

    void Start();
    std::optional<std::string> Load(const std::string& path, std::string_view alertId, std::string_view alertTag);
    SignedElement FindSignedElement(std::string_view document);
    std::string ProtocolFromFields(const std::string& key);
    std::string ProtocolFromReceipt(const std::string& key, std::string_view answer);
    std::string ProtocolFromSituation(const std::string& key, std::string_view answer);
    void AlertNoProtocol();
    bool Finish(const SignedElement& document, std::string_view protocol);

    const ProcNames* names_;
};

} // namespace emissor::core
