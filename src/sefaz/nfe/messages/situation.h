// The messages of the query for a note's situation.
#pragma once

#include "core/nfe/proc_nfe.h"
#include "sefaz/messages/protocol.h"
#include "sefaz/messages/request.h"
#include "sefaz/nfe/messages/event_answer.h"

namespace emissor::sefaz {

class TConsSitNFe : public RequestMessage {
public:
    std::string chNFe;

    bool BuildXml();
};

/// The protocol of the cancellation service that preceded events.
struct TRetCancNFe : AnswerHeader {
    std::string chNFE;
    core::TDateTime dhRecbto;
    std::string nProt;
};

struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = core::Collection<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe : public AnswerHeader {
public:
    core::TLeitor Leitor;
    core::TDateTime dhRecbto;
    std::string chNfe;
    std::string nRec;
    /// The authorisation, or the denial.
    core::TProcNFe protNFe;
    /// The same with its text as received, for FiscalDocument::ApplyProtocol.
    Protocol ReceivedProtocol;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;

    bool ParseXml() { return ParseXmlWithRoot("retConsSitNFe"); }
    /// The verdict on a synchronous batch has the same fields under another root.
    bool ParseXmlWithRoot(std::string_view root);

private:
    void ReadCancellation(const core::XmlGroup& group);
};

} // namespace emissor::sefaz
