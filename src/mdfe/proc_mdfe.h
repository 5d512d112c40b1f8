// The authorisation protocol of a manifest, and the builder of the mdfeProc in which an authorised manifest is stored.
#pragma once

#include "core/proc_dfe.h"

#include <string>
#include <string_view>

namespace emissor::mdfe {

inline constexpr std::string_view kMDFeNamespace = "http://www.portalfiscal.inf.br/mdfe";
inline constexpr std::string_view kMDFeLayout = "1.00";

inline constexpr core::ProcNames kMdfeProcNames{
    .document = "MDFe",
    .proc = "mdfeProc",
    .xmlns = kMDFeNamespace,
    .fileAlertTag = "MDFe",
    .keyDescription = "Numero da chave do MDFe",
};

/// Only an authorisation (100, 150), a denial (110) or a cancellation (101, 151, 155) is the manifest's own protocol,
/// the answers that tell its situation. Any other answer in its place says nothing of its use.
constexpr bool IsManifestProtocolStatus(int cStat) {
    switch (cStat) {
    case 100:
    case 150:
    case 110:
    case 101:
    case 151:
    case 155:
        return true;
    default:
        return false;
    }
}

class TProcMDFe : public core::TProcDFe {
public:
    std::string PathMDFe;
    std::string PathRetConsReciMDFe;
    std::string PathRetConsSitMDFe;
    std::string chMDFe;

    TProcMDFe() : TProcDFe(kMdfeProcNames) { Versao = kMDFeLayout; }

    /// Joins the signed manifest of PathMDFe with the protocol of the answer whose path is set, or else of the fields.
    bool BuildMdfeProc() { return BuildFromFiles(PathMDFe, PathRetConsReciMDFe, PathRetConsSitMDFe); }

    std::string& Key() override { return chMDFe; }
};

} // namespace emissor::mdfe
