// The authority's word on one note or manifest.
#pragma once

#include "core/codes.h"
#include "core/date_time.h"
#include "sefaz/family.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

struct Protocol {
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    /// chNFe or chMDFe.
    std::string key;
    core::TDateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    /// The protNFe or protMDFe element as received, which is what gets stored.
    std::string XML;

    bool Authorises() const { return cStat == 100 || cStat == 150; }
    bool IsReal() const { return IsRealProtocol(nProt, cStat) && !XML.empty(); }
    /// Why a protocol that stands as the authority's word on its document (an authorisation, a denial, a cancellation)
    /// is none, in the clerk's words: its number is not the authority's fifteen digits, or it is of another environment
    /// than the one the document was sent to. Empty when it is one, or when it is a rejection.
    std::string Flaw(core::TTipoAmbiente environment) const;
    /// Whether it may belong to that signed text: it has the text's digest, or none.
    bool Covers(std::string_view signedText) const;

    void CopyTo(core::TProcDFe& model) const;
    /// The nfeProc or mdfeProc text, in the document's own layout version.
    std::string JoinedTo(std::string_view signedText, const core::ProcNames& names) const;
};

/// Every protocol of an answer, in order.
std::vector<Protocol> ReadProtocols(std::string_view answer, const DocumentFamily& family);

} // namespace emissor::sefaz
