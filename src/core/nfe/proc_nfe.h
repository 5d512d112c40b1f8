// The authorisation protocol of an NF-e, and the builder of the nfeProc in which an authorised note is stored.
#pragma once

#include "core/proc_dfe.h"

#include <string>
#include <string_view>

namespace emissor::core {

inline constexpr std::string_view kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";

inline constexpr ProcNames kNfeProcNames{
    .document = "NFe",
    .proc = "nfeProc",
    .xmlns = kNFeNamespace,
    .fileAlertTag = "NFE",
    .keyDescription = "Numero da chave da NFe",
    .identifiesProtocol = true,
};

/// Only an authorisation (100, 150), a denial (110, 301, 302) or a cancellation (101, 151, 155) is the note's own
/// protocol. Any other answer in its place, such as an event's result, says nothing of the note's use.
constexpr bool IsNoteProtocolStatus(int cStat) {
    switch (cStat) {
    case 100:
    case 150:
    case 110:
    case 301:
    case 302:
    case 101:
    case 151:
    case 155:
        return true;
    default:
        return false;
    }
}

class TProcNFe : public TProcDFe {
public:
    std::string PathNFe;
    std::string PathRetConsReciNFe;
    std::string PathRetConsSitNFe;
    std::string chNFe;

    TProcNFe() : TProcDFe(kNfeProcNames) {}

    /// Joins the signed note of PathNFe with the protocol of the answer whose path is set, or else of the fields.
    bool BuildNfeProc() { return BuildFromFiles(PathNFe, PathRetConsReciNFe, PathRetConsSitNFe); }

    std::string& Key() override { return chNFe; }
};

} // namespace emissor::core
