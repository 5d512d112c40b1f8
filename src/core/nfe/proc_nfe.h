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
