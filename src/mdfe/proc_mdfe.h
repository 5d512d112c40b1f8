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
