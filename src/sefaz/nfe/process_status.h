// What the NF-e component is busy with.
#pragma once

#include <cstdint>

namespace emissor::sefaz {

enum class TNFeProcessStatus : std::uint8_t {
    nsIdle,
    nsStatusServico,
    nsRecepcao,
    nsRetRecepcao,
    nsConsulta,
    nsCancelamento,
    nsInutilizacao,
    nsRecibo,
    nsCadastro,
    nsEmail,
    nsEnvDPEC,
    nsConsultaDPEC,
    // The explicit value leaves 12 unused, since nsConsultaDPEC is 11, and the names below count
    // on from it, up to nsEnvioWebService at 18.
    nsEvento = 13,
    nsConsNFeDest,
    nsDownloadNFe,
    nsAdministrarCSC,
    nsDistribuicaoDFe,
    nsEnvioWebService
};
using enum TNFeProcessStatus;

} // namespace emissor::sefaz
